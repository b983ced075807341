#pragma once
// BoundedFile: a file from outside the game (settings, scripts) read whole, when it is a
// regular file of at most a given size. The open does not wait and the check is made on the
// file opened, not on its name, so a folder, a FIFO or a device in its place is refused at once
// instead of read for ever; a file that grows while it is read is still cut off at the bound.
// The caller words the refusal for its reader.
#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <string>

namespace lf {

struct BoundedFile {
  enum class Status { Read, Missing, Unopenable, NotRegular, TooLarge, ReadFailed };

  Status status = Status::Missing;
  std::string text;  // the whole file, when Read
  mode_t mode = 0;   // what stands at the path, when NotRegular
  int error = 0;     // errno, when Unopenable or ReadFailed

  static BoundedFile Read(const std::filesystem::path& path, size_t maxBytes);
  // What `mode` is, for a file that is not a regular one: "a folder", "a pipe, not a regular
  // file", ...
  static const char* KindOf(mode_t mode);
};

}  // namespace lf
