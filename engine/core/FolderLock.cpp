/*
 * Keeps a folder to one process at a time with an exclusive flock on the folder itself. Callers in
 * the same process share one FolderLock, found by device and inode, so different paths to one
 * folder meet. acquire() returns null only when the lock is held elsewhere; a folder that can't be
 * opened or locked gets descriptor -1, which guards nothing.
 */
#include "engine/core/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <utility>

namespace fl {

namespace {

using FolderId = std::pair<dev_t, ino_t>;

// Weak, so the map doesn't keep a folder locked after its last user lets go.
std::map<FolderId, std::weak_ptr<FolderLock>>& holders() {
  static std::map<FolderId, std::weak_ptr<FolderLock>> map;
  return map;
}

}  // namespace

FolderLock::~FolderLock() {
  if (fd_ >= 0) ::close(fd_);  // closing the last descriptor releases the lock
}

std::shared_ptr<FolderLock> FolderLock::acquire(const std::string& folder, std::string* why) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return std::shared_ptr<FolderLock>(new FolderLock(-1));
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    ::close(fd);
    return std::shared_ptr<FolderLock>(new FolderLock(-1));
  }
  auto& map = holders();
  const FolderId id{st.st_dev, st.st_ino};
  // Must come before flock: a second descriptor opened here would conflict with this process's own
  // lock.
  if (auto it = map.find(id); it != map.end()) {
    if (auto existing = it->second.lock()) {
      ::close(fd);
      return existing;
    }
    map.erase(it);
  }
  int rc;
  do rc = ::flock(fd, LOCK_EX | LOCK_NB);
  while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    const int err = errno;
    ::close(fd);
    if (err == EWOULDBLOCK) {
      if (why) *why = "another copy of the game is using " + folder;
      return nullptr;
    }
    // No locks here (some network file systems): nothing to guard with.
    return std::shared_ptr<FolderLock>(new FolderLock(-1));
  }
  std::shared_ptr<FolderLock> lock(new FolderLock(fd));
  map[id] = lock;
  return lock;
}

}  // namespace fl
