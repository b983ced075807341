/*
 * Round-trips images through ImageFile on disk and checks which files Load refuses. SavePng writes
 * into a temporary folder owned by the fixture, and Load reads the file back. The form of Load
 * that takes an error string hands the reason to its caller. The shorter form writes the reason to
 * the log, where LogCapture picks it up.
 */
#include "engine/image/ImageFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/LogCapture.h"
#include "support/TempFolder.h"

namespace lf {
namespace {

class ImageFileTest : public ::testing::Test {
 protected:
  std::string Path(const char* name) const { return (folder.path() / name).string(); }
  // A PNG of that size, every pixel the same opaque grey; its path.
  std::string WritePng(const char* name, int width, int height) {
    // Widening the width first makes the whole product size_t arithmetic rather than int.
    ImageData image{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 4, 128)};
    EXPECT_TRUE(ImageFile::SavePng(Path(name), image));
    return Path(name);
  }
  TempFolder folder;
};

TEST_F(ImageFileTest, SavedPngReadsBackPixelForPixel) {
  // The second pixel is half transparent on purpose: were colours multiplied by alpha on the way,
  // its blue of 255 would come back near 128.
  ImageData image{2, 1, {255, 0, 0, 255, 0, 0, 255, 128}};
  ASSERT_TRUE(ImageFile::SavePng(Path("two.png"), image));
  ImageData read;
  std::string error;
  ASSERT_TRUE(ImageFile::Load(Path("two.png"), read, error)) << error;
  EXPECT_EQ(read.width, 2);
  EXPECT_EQ(read.height, 1);
  EXPECT_EQ(read.rgba, image.rgba);
}

TEST_F(ImageFileTest, SidesPastTheCapAreRefusedAndTheCapItselfIsRead) {
  struct Case {
    const char* name;
    int width, height;
    bool loads;
  };
  // The other side stays at 1, so even an image at the cap takes only cap * 4 bytes.
  const int cap = ImageFile::kMaxSide;
  for (const Case& c : {Case{"wide at the cap", cap, 1, true}, Case{"tall at the cap", 1, cap, true},
                        Case{"one wider", cap + 1, 1, false}, Case{"one taller", 1, cap + 1, false}}) {
    std::string path = WritePng("side.png", c.width, c.height);
    // The 7x7 size is a marker no case uses, so a refused load that wrote to the image would show.
    ImageData read{7, 7, {}};
    std::string error;
    EXPECT_EQ(ImageFile::Load(path, read, error), c.loads) << c.name;
    if (c.loads) {
      EXPECT_EQ(read.rgba.size(), static_cast<size_t>(c.width) * c.height * 4) << c.name;
    } else {
      EXPECT_EQ(error, "image size " + std::to_string(c.width) + "x" + std::to_string(c.height) +
                           " is outside 1.." + std::to_string(cap))
          << c.name;
      EXPECT_EQ(read.width, 7) << c.name << ": a refused file leaves the image as it was";
    }
  }
}

TEST_F(ImageFileTest, MissingOrDamagedFilesGiveAReasonAndTheLoggingFormNamesTheFile) {
  std::string garbage = Path("garbage.png");
  if (FILE* f = std::fopen(garbage.c_str(), "wb")) {
    std::fputs("not a png at all", f);
    std::fclose(f);
  }
  for (const std::string& path : {Path("missing.png"), garbage}) {
    ImageData read;
    std::string error;
    EXPECT_FALSE(ImageFile::Load(path, read, error)) << path;
    EXPECT_FALSE(error.empty()) << path;

    // Capture begins after the call above, so the single line expected belongs to the logging
    // form.
    test::LogCapture log;
    EXPECT_FALSE(ImageFile::Load(path, read));
    std::vector<std::string> lines = log.Messages(Log::Level::Error);
    ASSERT_EQ(lines.size(), 1u) << path;
    EXPECT_NE(lines[0].find("ImageFile: load failed: " + path + ": " + error), std::string::npos) << lines[0];
  }
}

}  // namespace
}  // namespace lf
