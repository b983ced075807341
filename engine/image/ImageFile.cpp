/*
 * Reads image files into RGBA bytes and writes such bytes out as PNG through stb. Loading checks
 * the header and the side limit, then decodes and copies into the caller's vector, giving any
 * failure back as text that the shorter overload logs. Saving first checks that the dimensions and
 * the byte count agree.
 */
#include "engine/image/ImageFile.h"

#include "engine/log/Log.h"

// The stb implementations live here, private to this file, so they never clash with the
// copies inside other libraries.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace lf {

namespace {

// stb's reason can be null, and a std::string must not be built from a null pointer.
std::string FailureReason() { return stbi_failure_reason() ? stbi_failure_reason() : "unreadable"; }

}  // namespace

bool ImageFile::Load(const std::string& path, ImageData& out, std::string& error) {
  int width = 0, height = 0, channels = 0;
  // Header first: a huge or broken file is refused before any pixel memory is taken.
  if (!stbi_info(path.c_str(), &width, &height, &channels)) {
    error = FailureReason();
    return false;
  }
  // 4096x4096 passes and decodes to 4096 * 4096 * 4 = 67,108,864 bytes; 4097x1 is refused.
  if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) {
    error = "image size " + std::to_string(width) + "x" + std::to_string(height) + " is outside 1.." +
            std::to_string(kMaxSide);
    return false;
  }
  // The 4 asks for RGBA whatever the file holds. channels still receives the file's own count, so
  // sizes below use 4 instead.
  unsigned char* pixels = stbi_load(path.c_str(), &width, &height, &channels, 4);
  if (!pixels) {
    error = FailureReason();
    return false;
  }
  out.width = width;
  out.height = height;
  out.rgba.assign(pixels, pixels + static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  stbi_image_free(pixels);
  return true;
}

bool ImageFile::Load(const std::string& path, ImageData& out) {
  std::string error;
  if (Load(path, out, error)) return true;
  Log::Error("ImageFile: load failed: %s: %s", path.c_str(), error.c_str());
  return false;
}

bool ImageFile::SavePng(const std::string& path, const ImageData& image) {
  // A 2x3 image must hold 2 * 3 * 4 = 24 bytes. A negative side wraps in the cast, but the sign
  // test below refuses it.
  size_t expected = static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4;
  if (image.width <= 0 || image.height <= 0 || image.rgba.size() != expected) {
    Log::Error("ImageFile: save failed: %s: the image is empty or its size does not match", path.c_str());
    return false;
  }
  if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4)) {
    Log::Error("ImageFile: save failed: %s: could not write the file", path.c_str());
    return false;
  }
  return true;
}

}  // namespace lf
