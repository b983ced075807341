/*
 * Checks that BoundedFile::Read returns text only for a regular file no longer than its limit, and
 * a matching status otherwise. Each case builds something different at the same path and reads it
 * with a limit of 10 bytes. KindOf is tested separately, on modes taken from stat.
 */
#include "engine/io/BoundedFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "support/TempFolder.h"

namespace lf {
namespace {

namespace fs = std::filesystem;
using Status = BoundedFile::Status;

// What stands at the path decides; none of these may wait for a writer or read for ever.
TEST(BoundedFile, ReadsOnlyARegularFileWithinItsBound) {
  struct Case {
    const char* name;
    // Puts the thing under test at the given path, or leaves the path empty for the missing case.
    std::function<void(const fs::path&)> make;
    Status expected;
    std::string text;
  };
  // Ten digits just fit the limit and an eleventh byte tips it over. An empty file is a successful
  // read, distinct from a missing one.
  const Case cases[] = {
      {"AtTheBound", [](const fs::path& p) { std::ofstream(p) << "0123456789"; }, Status::Read, "0123456789"},
      {"Empty", [](const fs::path& p) { std::ofstream{p}; }, Status::Read, ""},
      {"OneByteOver", [](const fs::path& p) { std::ofstream(p) << "0123456789!"; }, Status::TooLarge, ""},
      {"Missing", [](const fs::path&) {}, Status::Missing, ""},
      {"AFolder", [](const fs::path& p) { fs::create_directory(p); }, Status::NotRegular, ""},
      {"AFifo", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }, Status::NotRegular, ""},
      {"ALinkToADevice", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }, Status::NotRegular, ""},
  };
  for (const Case& c : cases) {
    // A new folder for each case keeps the previous case's file, fifo or link out of the way.
    TempFolder folder;
    const fs::path path = folder.path() / "file";
    c.make(path);
    const BoundedFile file = BoundedFile::Read(path, 10);
    EXPECT_EQ(file.status, c.expected) << c.name;
    // A file that is too large must give no text at all, not its first ten bytes.
    EXPECT_EQ(file.text, c.text) << c.name;
  }
}

TEST(BoundedFile, NamesWhatStandsInsteadOfAFile) {
  struct stat info {};
  ASSERT_EQ(stat("/dev/zero", &info), 0);
  EXPECT_STREQ(BoundedFile::KindOf(info.st_mode), "a device, not a regular file");
  ASSERT_EQ(stat("/", &info), 0);
  EXPECT_STREQ(BoundedFile::KindOf(info.st_mode), "a folder");
}

}  // namespace
}  // namespace lf
