/*
 * Checks how the data folder is chosen and made. Resolve() returns a path, taken from an override
 * or the per-user location, and tries to create it, while Prepare() tells through its result and
 * error text whether a folder can be used. The tests work inside temporary folders and, on
 * success, also look for the folder on disk.
 */
#include "engine/store/DataDirectory.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "support/ScopedEnvironment.h"
#include "support/TempFolder.h"

namespace lf {
namespace {

namespace fs = std::filesystem;

TEST(DataDirectory, OverrideIsUsedAndCreated) {
  TempFolder folder;
  fs::path wanted = folder.path() / "nested" / "data";
  EXPECT_EQ(wanted, DataDirectory::Resolve(wanted.string()));
  EXPECT_TRUE(fs::is_directory(wanted));
}

TEST(DataDirectory, WithoutOverrideItIsThePerUserFolder) {
  TempFolder folder;
  // Points the per-user location into the temporary folder, so the test neither depends on the
  // real home folder nor writes to it.
  test::ScopedEnvironment xdg("XDG_DATA_HOME", folder.path().string());
  fs::path dir = DataDirectory::Resolve();
  EXPECT_EQ(folder.path() / "Lanefire" / "Lanefire", dir);
  EXPECT_TRUE(fs::is_directory(dir));
}

TEST(DataDirectory, AFolderThatCannotBeMadeIsStillReturned) {
  TempFolder folder;
  // With a regular file as its parent, "data" cannot be created whatever rights the user has, root
  // included.
  fs::path blocker = folder.path() / "file";
  std::ofstream(blocker) << "x";
  testing::internal::CaptureStderr();
  fs::path dir = DataDirectory::Resolve((blocker / "data").string());
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(blocker / "data", dir);
  EXPECT_NE(std::string::npos, log.find("DataDirectory: ")) << log;
}

TEST(DataDirectory, PrepareMakesTheFolderOrSaysWhyItCannot) {
  TempFolder folder;
  fs::path file = folder.path() / "file";
  std::ofstream(file) << "x";
  struct Case {
    const char* name;
    fs::path dir;
    const char* expected;  // a part of the error; empty when the folder is usable
  };
  const Case cases[] = {
      {"New", folder.path() / "a" / "b", ""},
      {"Existing", folder.path(), ""},
      {"AFile", file, "is not a folder"},
      {"UnderAFile", file / "data", "cannot create"},
  };
  for (const Case& c : cases) {
    std::string error;
    bool ok = DataDirectory::Prepare(c.dir, error);
    // An empty `expected` stands for success, so its first character decides which result the row
    // wants.
    EXPECT_EQ(ok, *c.expected == '\0') << c.name << ": " << error;
    if (ok) {
      EXPECT_TRUE(fs::is_directory(c.dir)) << c.name;
      continue;
    }
    EXPECT_NE(error.find(c.expected), std::string::npos) << c.name << ": " << error;
    EXPECT_NE(error.find(c.dir.string()), std::string::npos) << c.name << ": " << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << c.name;
  }
}

TEST(DataDirectory, PrepareRefusesAFolderItCannotWriteTo) {
  if (geteuid() == 0) GTEST_SKIP() << "permissions do not stop root from writing";
  TempFolder folder;
  // Read and enter but not write: the folder exists and can be listed, so only a check of writing
  // can refuse it.
  fs::permissions(folder.path(), fs::perms::owner_read | fs::perms::owner_exec);
  std::string error;
  EXPECT_FALSE(DataDirectory::Prepare(folder.path(), error));
  EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
}

}  // namespace
}  // namespace lf
