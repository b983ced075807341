/*
 * Opens a path, checks type and size on the open descriptor, then reads in chunks up to the bound.
 * Each failure returns early with its own status and empty text, and the descriptor closes on
 * every return.
 */
#include "engine/io/BoundedFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace lf {
namespace {

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  // A copy would close the same descriptor twice.
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

BoundedFile BoundedFile::Read(const std::filesystem::path& path, size_t maxBytes) {
  BoundedFile out;
  // Without O_NONBLOCK, opening a FIFO that has no writer would block here, before fstat can
  // refuse it.
  FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (file.get() < 0) {
    out.error = errno;
    out.status = errno == ENOENT ? Status::Missing : Status::Unopenable;
    return out;
  }
  struct stat info {};
  if (::fstat(file.get(), &info) != 0) {
    out.error = errno;
    out.status = Status::Unopenable;
    return out;
  }
  if (!S_ISREG(info.st_mode)) {
    out.mode = info.st_mode;
    out.status = Status::NotRegular;
    return out;
  }
  if (static_cast<uintmax_t>(info.st_size) > maxBytes) {
    out.status = Status::TooLarge;
    return out;
  }
  // To the end, not to the size seen: a file that grows meanwhile is still bounded.
  char buffer[65536];
  for (;;) {
    ssize_t got = ::read(file.get(), buffer, sizeof buffer);
    // A signal interrupted the read before any data came; try again.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      out.error = errno;
      out.status = Status::ReadFailed;
      out.text.clear();
      return out;
    }
    if (got == 0) break;
    // Tested before appending, so text never exceeds the bound: with maxBytes 10 and 8 bytes held,
    // 2 more are kept but 3 give TooLarge.
    if (out.text.size() + static_cast<size_t>(got) > maxBytes) {
      out.status = Status::TooLarge;
      out.text.clear();
      return out;
    }
    out.text.append(buffer, static_cast<size_t>(got));
  }
  out.status = Status::Read;
  return out;
}

const char* BoundedFile::KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a pipe, not a regular file";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device, not a regular file";
  if (S_ISSOCK(mode)) return "a socket, not a regular file";
  return "not a regular file";
}

}  // namespace lf
