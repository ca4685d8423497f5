/*
 * Replaces a file by writing a temporary in the same folder, syncing it and renaming it over the
 * target, so the name leads to the old bytes or the new ones. An AtomicOutput is used as open,
 * append as often as needed, then commit; the first failure is kept in error_, and the temporary
 * is removed. The open folder descriptor ties creating, renaming and unlinking to one folder. The
 * free functions run that sequence in one call, clear leftover temporaries, or set a file aside
 * under a ".corrupt" name.
 */
#include "engine/core/AtomicFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

namespace fl {

namespace {

// write() may take fewer bytes than asked, so the loop resumes at `done`. Callers report errno,
// hence the EIO for a write of zero bytes, which sets none.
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

// lstat doesn't follow links, so a dangling link still counts as a name in use.
bool exists(const std::string& path) {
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
  // open() reports this step with error 0, for which strerror would have nothing useful to say.
  if (step == "replace") return file + " is not a regular file";
  return step + " " + file + ": " + std::strerror(error);
}

// "a" gives ".", "/a" gives "/", and "x/y/a" gives "x/y".
std::string folderOf(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string temporaryNameFor(const std::string& name) {
  static std::mt19937_64 rng{std::random_device{}()};
  // Sixteen hex digits and the terminating null. The pid must come right after ".tmp.", where
  // removeStaleTemporaries() reads it.
  char suffix[17];
  std::snprintf(suffix, sizeof suffix, "%016llx", static_cast<unsigned long long>(rng()));
  return name + ".tmp." + std::to_string(::getpid()) + "." + suffix;
}

void removeStaleTemporaries(const std::string& folder, const std::string& name) {
  const std::string prefix = name + ".tmp.";
  DIR* d = ::opendir(folder.c_str());
  if (!d) return;
  std::vector<std::string> stale;
  while (const dirent* e = ::readdir(d)) {
    const std::string_view entry = e->d_name;
    if (entry.substr(0, prefix.size()) != prefix) continue;
    // A temporary file names its writer; one whose writer still runs is
    // another instance's write in flight.
    std::string_view pidText = entry.substr(prefix.size());
    pidText = pidText.substr(0, pidText.find('.'));
    int pid = 0;
    const auto [end, ec] = std::from_chars(pidText.data(), pidText.data() + pidText.size(), pid);
    const bool numeric = ec == std::errc() && end == pidText.data() + pidText.size();
    // Signal 0 only probes; EPERM means the process exists but belongs to someone else. This
    // process's own pid counts as stale, so call this before opening a write to the same name.
    if (numeric && pid > 0 && pid != ::getpid() && (::kill(pid, 0) == 0 || errno == EPERM))
      continue;
    stale.emplace_back(entry);
  }
  ::closedir(d);
  for (const auto& n : stale) ::unlink(joined(folder, n).c_str());
}

AtomicOutput::~AtomicOutput() {
  discard();
}

// `err` is a copy of errno, taken before closeAll() can change it.
bool AtomicOutput::fail(const char* step, const std::string& file, int err) {
  if (!failed()) error_ = {step, file, err};
  closeAll();
  return false;
}

void AtomicOutput::closeAll() {
  // An open fd_ also means that tmp_ is still ours to delete. The unlink is relative to folderFd_,
  // so it has to precede closing that.
  if (fd_ >= 0) {
    ::close(fd_);
    ::unlinkat(folderFd_, tmp_.c_str(), 0);
    fd_ = -1;
  }
  if (folderFd_ >= 0) ::close(folderFd_);
  folderFd_ = -1;
}

void AtomicOutput::discard() {
  closeAll();
}

bool AtomicOutput::open(const std::string& path, Replacing what) {
  const auto slash = path.rfind('/');
  return open(folderOf(path), slash == std::string::npos ? path : path.substr(slash + 1), what);
}

bool AtomicOutput::open(const std::string& folder, const std::string& name, Replacing what,
                        const std::function<std::string()>& temporaryName) {
  discard();
  error_ = {};
  folder_ = folder;
  name_ = name;
  folderFd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folderFd_ < 0) return fail("open the folder", folder, errno);

  // Renaming over a device or a folder would destroy it rather than write
  // to it.
  struct stat st {};
  // A missing target passes. With RegularFileOrLink the rename replaces the link itself, not the
  // file it points to. A path ending in '/' arrives here with an empty name.
  if (name.empty() ||
      (::fstatat(folderFd_, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISREG(st.st_mode) &&
       !(what == Replacing::RegularFileOrLink && S_ISLNK(st.st_mode))))
    return fail("replace", joined(folder, name), 0);

  // O_EXCL refuses a name already in use; only that clash is worth another name.
  for (int attempt = 0; attempt < 16 && fd_ < 0; ++attempt) {
    tmp_ = temporaryName ? temporaryName() : temporaryNameFor(name);
    fd_ = ::openat(folderFd_, tmp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                   0644);
    if (fd_ < 0 && errno != EEXIST) break;
  }
  if (fd_ < 0) return fail("create", joined(folder, tmp_), errno);
  return true;
}

bool AtomicOutput::append(std::string_view bytes) {
  if (fd_ < 0) return false;
  if (!writeAll(fd_, bytes)) return fail("write", joined(folder_, tmp_), errno);
  return true;
}

bool AtomicOutput::commit() {
  if (fd_ < 0) {
    // Reached when nothing was opened or commit() already succeeded; an earlier failure keeps its
    // own error.
    if (!failed()) error_ = {"write", joined(folder_, name_), EBADF};
    return false;
  }
  const std::string tmpPath = joined(folder_, tmp_);
  // The data must be on disk before the rename, or a crash could leave the target's name on
  // incomplete contents.
  if (::fsync(fd_) != 0) return fail("write", tmpPath, errno);
  const int fd = fd_;
  // Cleared first so that closeAll() neither closes the descriptor twice nor unlinks after the
  // rename; the failure branches below therefore unlink for themselves.
  fd_ = -1;
  if (::close(fd) != 0) {
    const int err = errno;
    ::unlinkat(folderFd_, tmp_.c_str(), 0);
    return fail("close", tmpPath, err);
  }
  if (::renameat(folderFd_, tmp_.c_str(), folderFd_, name_.c_str()) != 0) {
    const int err = errno;
    ::unlinkat(folderFd_, tmp_.c_str(), 0);
    return fail("rename", tmpPath, err);
  }
  // A failure here comes after the rename: the new contents are already in place, though they may
  // not survive a crash.
  if (!syncFolder(folderFd_)) return fail("sync the folder", folder_, errno);
  closeAll();
  return true;
}

bool replaceFileAtomically(const std::string& folder, const std::string& name,
                           std::string_view bytes, Replacing what, AtomicWriteError* error,
                           const std::function<std::string()>& temporaryName) {
  AtomicOutput out;
  if (out.open(folder, name, what, temporaryName) && out.append(bytes) && out.commit()) return true;
  if (error) *error = out.error();
  return false;
}

bool replaceFileAtomically(const std::string& path, std::string_view bytes, Replacing what,
                           AtomicWriteError* error) {
  AtomicOutput out;
  if (out.open(path, what) && out.append(bytes) && out.commit()) return true;
  if (error) *error = out.error();
  return false;
}

std::string keepAsCorrupt(const std::string& path) {
  std::string kept = path + ".corrupt";
  // Tries ".corrupt", then ".corrupt.2" up to ".corrupt.999". If all are taken, the file stays
  // where it is and the result is empty, with errno set.
  for (int n = 2; exists(kept) && n < 1000; ++n) kept = path + ".corrupt." + std::to_string(n);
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
