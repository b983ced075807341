#pragma once
// ImageFile: reading and writing image files (PNG and the other formats stb_image reads) as
// 8-bit RGBA, top row first. Every image the game reads comes through here, so one size cap
// holds for textures and sprites alike: a file whose header gives a side past kMaxSide is
// refused before any pixel memory is taken.
#include <cstdint>
#include <string>
#include <vector>

namespace lf {

struct ImageData {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4 bytes, rows top to bottom
};

class ImageFile {
 public:
  static constexpr int kMaxSide = 4096;

  ImageFile() = delete;
  // False, with the reason in `error` and nothing logged, for a file that cannot be read or
  // is too big; `out` is then untouched.
  static bool Load(const std::string& path, ImageData& out, std::string& error);
  // The same, the failure logged with the file name.
  static bool Load(const std::string& path, ImageData& out);
  // Failures are logged with the file name.
  static bool SavePng(const std::string& path, const ImageData& image);
};

}  // namespace lf
