/*
 * Replaces a file so that its name refers to the old bytes or to all of the new ones, and moves a
 * damaged file aside under a free name. A replacement is written to a temporary file in the same
 * folder, synced, closed and renamed over the target, and then the folder is synced. The sync
 * before the rename matters: without it a crash could leave the new name on missing data. File
 * operations go through one open folder descriptor, so they stay in the same folder throughout.
 */
#include "engine/core/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

namespace fl {

namespace {

bool writeAll(int fd, std::string_view s) {
  // A write may take fewer bytes than offered, so each round goes on from what is done.
  std::size_t done = 0;
  while (done < s.size()) {
    const ssize_t n = ::write(fd, s.data() + done, s.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A zero return need not set errno, and the caller reports errno.
      if (n == 0) errno = EIO;
      return false;
    }
    done += std::size_t(n);
  }
  return true;
}

bool exists(const std::string& path) {
  // lstat doesn't follow links, so a dangling link counts as a taken name.
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

// Some file systems can't sync a folder (EINVAL); what was renamed there has
// still been renamed.
bool syncFolder(int fd) {
  return ::fsync(fd) == 0 || errno == EINVAL;
}

std::string joined(const std::string& folder, const std::string& name) {
  return folder == "/" ? folder + name : folder + "/" + name;
}

}  // namespace

std::string AtomicWriteError::text() const {
  // This step is reported with error 0, which strerror could not explain.
  if (step == "replace") return file + " is not a regular file";
  return step + " " + file + ": " + std::strerror(error);
}

std::string folderOf(const std::string& path) {
  const auto slash = path.rfind('/');
  // "a.txt" gives ".", "/a.txt" gives "/" and "/x/a.txt" gives "/x".
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string temporaryNameFor(const std::string& name) {
  static std::mt19937_64 rng{std::random_device{}()};
  char suffix[17];
  std::snprintf(suffix, sizeof suffix, "%016llx", static_cast<unsigned long long>(rng()));
  return name + ".tmp." + std::to_string(::getpid()) + "." + suffix;
}

bool replaceFileAtomically(const std::string& folder, const std::string& name,
                           std::string_view bytes, Replacing what, AtomicWriteError* error,
                           const std::function<std::string()>& temporaryName) {
  const auto failed = [&](const char* step, const std::string& file, int err) {
    if (error) *error = {step, file, err};
    return false;
  };
  const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd < 0) return failed("open the folder", folder, errno);
  struct DirCloser {
    int fd;
    ~DirCloser() { ::close(fd); }
  } dirCloser{dirFd};

  // Renaming over a device or a folder would destroy it rather than write
  // to it.
  struct stat st {};
  // A target that doesn't exist passes this check. An accepted link is itself replaced by the
  // rename; the file it points to is untouched.
  if (::fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISREG(st.st_mode) &&
      !(what == Replacing::RegularFileOrLink && S_ISLNK(st.st_mode)))
    return failed("replace", joined(folder, name), 0);

  std::string tmp;
  int fd = -1;
  for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
    tmp = temporaryName ? temporaryName() : temporaryNameFor(name);
    // O_EXCL refuses a name already in use. Only that clash is retried with a new name; another
    // error ends the loop.
    fd = ::openat(dirFd, tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0 && errno != EEXIST) break;
  }
  const auto fail = [&](const char* step, bool created) {
    // Saved first, because unlinkat may overwrite errno.
    const int err = errno;
    if (created) ::unlinkat(dirFd, tmp.c_str(), 0);
    return failed(step, joined(folder, tmp), err);
  };
  if (fd < 0) return fail("create", false);
  if (!writeAll(fd, bytes) || ::fsync(fd) != 0) {
    const int err = errno;
    ::close(fd);
    errno = err;
    return fail("write", true);
  }
  if (::close(fd) != 0) return fail("close", true);
  if (::renameat(dirFd, tmp.c_str(), dirFd, name.c_str()) != 0) return fail("rename", true);
  // The rename has already happened, so a failure here returns false with the new content in place
  // and no temporary to remove.
  if (!syncFolder(dirFd)) return failed("sync the folder", folder, errno);
  return true;
}

std::string keepAsCorrupt(const std::string& path) {
  std::string kept = path + ".corrupt";
  for (int n = 2; exists(kept) && n < 1000; ++n) kept = path + ".corrupt." + std::to_string(n);
  // The loop ends on a free name or after ".corrupt.999"; this tells the two apart.
  if (exists(kept)) {
    errno = EEXIST;
    return {};
  }
  if (::rename(path.c_str(), kept.c_str()) != 0) return {};
  const int dirFd = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    syncFolder(dirFd);
    ::close(dirFd);
  }
  return kept;
}

}  // namespace fl
