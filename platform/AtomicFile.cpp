#include "platform/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>
#include <utility>

#include "engine/core/BoundedFile.h"

namespace fl {

namespace {

std::string folderOf(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

bool writeAll(int fd, std::string_view s) {
  std::size_t done = 0;
  while (done < s.size()) {
    const ssize_t n = ::write(fd, s.data() + done, s.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return false;
    }
    done += std::size_t(n);
  }
  return true;
}

bool exists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

}  // namespace

bool writeFileAtomically(const std::string& path, std::string_view bytes, std::string* why) {
  // Only a regular file is replaced: renaming over a device, a link or a
  // folder would destroy it rather than write to it.
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    if (why) *why = path + " is not a regular file";
    return false;
  }
  // A fresh, unguessable name, created exclusively and never through a
  // link: in a folder others can write to, a planted link can't redirect it.
  static std::mt19937_64 rng{std::random_device{}()};
  std::string tmp;
  int fd = -1;
  for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
    char suffix[17];
    std::snprintf(suffix, sizeof suffix, "%016llx", static_cast<unsigned long long>(rng()));
    tmp = path + ".tmp." + std::to_string(::getpid()) + "." + suffix;
    fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0 && errno != EEXIST) break;
  }
  const bool created = fd >= 0;
  const auto fail = [&](const char* step) {
    const int err = errno;
    if (created) ::unlink(tmp.c_str());
    if (why) *why = std::string(step) + " " + tmp + ": " + std::strerror(err);
    return false;
  };
  if (fd < 0) return fail("create");
  if (!writeAll(fd, bytes) || ::fsync(fd) != 0) {
    const int err = errno;
    ::close(fd);
    errno = err;
    return fail("write");
  }
  if (::close(fd) != 0) return fail("close");
  if (::rename(tmp.c_str(), path.c_str()) != 0) return fail("rename");
  // Some file systems can't sync a folder (EINVAL); the rename has happened.
  const int dir = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    const bool synced = ::fsync(dir) == 0 || errno == EINVAL;
    const int err = errno;
    ::close(dir);
    if (!synced) {
      if (why) *why = "sync the folder of " + path + ": " + std::strerror(err);
      return false;
    }
  }
  return true;
}

ReadStatus readWholeFile(const std::string& path, std::string& out, std::size_t maxBytes,
                         std::string* why) {
  std::string reason;
  switch (readBoundedFile(path, maxBytes, out, reason)) {
    case FileRead::Ok:
      return ReadStatus::Ok;
    case FileRead::Missing:
      return ReadStatus::Missing;
    default:
      if (why) *why = std::move(reason);
      return ReadStatus::Failed;
  }
}

std::string setAside(const std::string& path) {
  std::string kept = path + ".corrupt";
  for (int n = 2; exists(kept) && n < 1000; ++n) kept = path + ".corrupt." + std::to_string(n);
  if (exists(kept) || ::rename(path.c_str(), kept.c_str()) != 0) return {};
  return kept;
}

}  // namespace fl
