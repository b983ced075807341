/*
 * Opens a file for writing and turns a failure into readable text; `error` is untouched on
 * success.
 */
#include "game/core/OutputFile.h"

#include <cerrno>
#include <cstring>

namespace lf {

std::FILE* OutputFile::Open(const std::string& path, const char* what, std::string& error) {
  std::FILE* file = std::fopen(path.c_str(), "w");
  if (!file) error = std::string("cannot open the ") + what + " file '" + path + "': " + std::strerror(errno);
  return file;
}

}  // namespace lf
