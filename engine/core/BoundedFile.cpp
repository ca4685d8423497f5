/*
 * Reads a whole regular file into memory, up to a byte limit, and reports the outcome as a result
 * code with a phrase for error messages. Type and size are taken from the open descriptor, so they
 * describe the file actually read even if the path is renamed meanwhile. On every failure the
 * output is left empty.
 */
#include "engine/core/BoundedFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace fl {

FileRead readBoundedFile(const std::string& path, std::size_t limit, std::string& out,
                         std::string& why) {
  out.clear();
  why.clear();
  // O_NONBLOCK: opening a FIFO with no writer would otherwise wait forever.
  // It is dropped again below, once the file is known to be regular.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    // ENOTDIR means that a parent in the path is not a folder, so the file can't exist either.
    if (errno == ENOENT || errno == ENOTDIR) {
      why = "it does not exist";
      return FileRead::Missing;
    }
    if (errno == ENXIO) {  // a socket or a device with nothing behind it
      why = "it is not a regular file";
      return FileRead::NotRegular;
    }
    why = std::string("cannot open it: ") + std::strerror(errno);
    return FileRead::Failed;
  }
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};

  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    why = std::string("cannot read it: ") + std::strerror(errno);
    return FileRead::Failed;
  }
  if (!S_ISREG(st.st_mode)) {
    why = "it is not a regular file";
    return FileRead::NotRegular;
  }
  // A file of exactly the limit is accepted.
  if (st.st_size < 0 || static_cast<unsigned long long>(st.st_size) > limit) {
    why = "it is too large (" + std::to_string(st.st_size) + " bytes; at most " +
          std::to_string(limit) + ")";
    return FileRead::TooLarge;
  }
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);

  out.reserve(static_cast<std::size_t>(st.st_size));
  char buf[16384];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      why = std::string("cannot read it: ") + std::strerror(errno);
      out.clear();
      return FileRead::Failed;
    }
    if (n == 0) break;
    // The file can grow after fstat, so the limit is checked again before each append: with a
    // limit of 100, 90 bytes held and 20 just read end the call.
    if (out.size() + static_cast<std::size_t>(n) > limit) {
      why = "it is too large (it grew past " + std::to_string(limit) + " bytes while read)";
      out.clear();
      return FileRead::TooLarge;
    }
    out.append(buf, static_cast<std::size_t>(n));
  }
  return FileRead::Ok;
}

}  // namespace fl
