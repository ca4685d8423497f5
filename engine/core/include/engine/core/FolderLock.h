#pragma once
// One writer per data folder. Two copies of the game that each read the
// player's files once and write their own copy back would lose each other's
// changes, whatever order the writes land in; so the first copy to open a
// folder holds it (an advisory lock on the folder itself, released by the
// kernel when the process ends however it ends) and a second copy is told the
// folder is busy, reads what is there and keeps its changes in memory.
//
// Within one process every holder of the same folder (the settings, the
// game-services record) shares one lock, so the game never locks itself out.
// A forked child without exec shares its parent's lock, as the kernel shares
// the open folder.
#include <memory>
#include <string>

namespace fl {

class FolderLock {
 public:
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  /// Holds `folder` for this process. Null, with `why` set, when another
  /// process holds it. Where the folder can't be locked at all (it can't be
  /// opened, or its file system has no locks) a lock that guards nothing is
  /// returned: the game then writes as it would without one.
  static std::shared_ptr<FolderLock> acquire(const std::string& folder, std::string* why);

  /// False for the lock that guards nothing.
  bool held() const { return fd_ >= 0; }

 private:
  explicit FolderLock(int fd) : fd_(fd) {}
  int fd_;
};

}  // namespace fl
