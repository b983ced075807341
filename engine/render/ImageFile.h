#pragma once
// ImageFile: reading and writing image files (PNG and the other formats stb_image reads) as
// 8-bit RGBA, top row first. Failures are logged with the file name and return false.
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
  ImageFile() = delete;
  static bool Load(const std::string& path, ImageData& out);
  static bool SavePng(const std::string& path, const ImageData& image);
};

}  // namespace lf
