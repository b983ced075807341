/*
 * Checks that opening an output file discards its old content, and that a failed open returns null
 * with a message giving the kind of file, the path and the system's reason.
 */
#include "game/core/OutputFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "support/FileLines.h"
#include "support/TempFolder.h"

namespace lf {
namespace {

TEST(OutputFile, StartsTheFileAfreshOverWhatWasThere) {
  TempFolder folder;
  const std::string path = (folder.path() / "run.csv").string();
  // The unnamed stream closes at the end of this statement, so the old text is in the file before
  // Open runs.
  std::ofstream(path) << "an earlier run\n";
  std::string error;
  std::FILE* file = OutputFile::Open(path, "report", error);
  ASSERT_NE(file, nullptr) << error;
  std::fputs("this run\n", file);
  std::fclose(file);
  EXPECT_EQ(test::ReadLines(path), std::vector<std::string>{"this run"});
  EXPECT_EQ(error, "");
}

TEST(OutputFile, NamesWhatFileWhereAndWhyWhenItCannotBeOpened) {
  TempFolder folder;
  const std::string path = (folder.path() / "missing folder" / "run.jsonl").string();
  std::string error;
  EXPECT_EQ(OutputFile::Open(path, "trace", error), nullptr);
  EXPECT_EQ(error, "cannot open the trace file '" + path + "': No such file or directory");
}

}  // namespace
}  // namespace lf
