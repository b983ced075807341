/*
 * Runs the content check on a real folder on disk and compares its return code and printed report.
 * SetUp builds a small valid folder, a test then breaks or deletes part of it, and Run captures
 * the report through a temporary file.
 */
#include "engine/content/ContentCheck.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "TestTypes.h"

namespace lf::test {
namespace {

namespace fs = std::filesystem;

class ContentCheckTest : public testing::Test {
 protected:
  void SetUp() override {
    RegisterTestTypes();
    // The process id keeps test processes running at the same time apart. Tests within one process
    // share the name, so TearDown has to remove the folder between them.
    dir_ = fs::temp_directory_path() / ("lanefire_check_" + std::to_string(::getpid()));
    fs::create_directories(dir_ / "templates");
    Write("scene.json", R"({"objects": [{"name": "Road", "components": [{"Probe": {"spawn": "Chunk"}}]}]})");
    Write("templates/Chunk.json", R"({"children": [{"name": "End"}]})");
    // A file that is not JSON; PassesGoodContent shows that it counts as no problem.
    Write("README.md", "not content");
  }
  void TearDown() override { fs::remove_all(dir_); }
  // Replaces a file of the same name. The stream is a temporary, so the text is flushed and closed
  // before the check reads it.
  void Write(const std::string& file, const std::string& text) { std::ofstream(dir_ / file) << text; }
  int Run(std::string& output) {
    std::FILE* out = std::tmpfile();
    int code = RunContentCheck(dir_.string(), out);
    // Switching from writing to reading needs a reposition, and the report is read from its start.
    std::rewind(out);
    char buffer[4096];
    size_t n = std::fread(buffer, 1, sizeof buffer, out);
    std::fclose(out);
    output.assign(buffer, n);
    return code;
  }

  fs::path dir_;
};

TEST_F(ContentCheckTest, PassesGoodContent) {
  std::string output;
  EXPECT_EQ(Run(output), 0);
  EXPECT_NE(output.find(": ok (templates: 1, assets: 0)"), std::string::npos) << output;
  EXPECT_TRUE(CheckContent(dir_.string()).empty());
}

TEST_F(ContentCheckTest, PrintsEachProblemWithItsFileAndFails) {
  Write("templates/Chunk.json", R"({"children": [{"name": "End", "components": [{"Probe": {"speed": "fast"}}]}]})");
  // "Chunkk" names no template, which makes the second of the two problems counted below.
  Write("scene.json", R"({"objects": [{"name": "Road", "components": [{"Probe": {"spawn": "Chunkk"}}]}]})");
  std::string output;
  EXPECT_EQ(Run(output), 1);
  std::string folder = dir_.generic_string();
  EXPECT_NE(output.find(folder + "/templates/Chunk.json: Chunk/End#Probe.speed: expected a number, found \"fast\"\n"),
            std::string::npos) << output;
  EXPECT_NE(output.find(folder + "/scene.json: Road#Probe.spawn: expected a template name, found \"Chunkk\""),
            std::string::npos) << output;
  EXPECT_NE(output.find("2 problems; the game cannot start"), std::string::npos) << output;
}

TEST_F(ContentCheckTest, FailsWhenTheFolderIsMissing) {
  fs::remove_all(dir_);
  std::string output;
  EXPECT_EQ(Run(output), 1);
  EXPECT_NE(output.find("expected a content folder at"), std::string::npos) << output;
}

}  // namespace
}  // namespace lf::test
