#pragma once
// The saves' folder in the browser's storage. The page mounts it (an IDBFS
// folder, web/page) and reads it back from IndexedDB before main() runs;
// the game then writes it as it writes any folder, through the one atomic
// writer. After each frame the folder is compared with what was last
// persisted and, when a file changed, the whole folder goes to IndexedDB in
// one transaction: a tab closed mid-write keeps either the old saves or the
// new ones, never half of each.
#include <string>
#include <tuple>
#include <vector>

namespace fl {

class WebStorage {
 public:
  explicit WebStorage(std::string folder) : folder_(std::move(folder)) {}
  const std::string& folder() const { return folder_; }
  /// Persists the folder if any file in it changed since the last call.
  /// True when it did (the write to IndexedDB goes on in the background).
  bool persistIfChanged();
  /// Persists now, changed or not (the page is being hidden or closed).
  void persist();
  /// Persists that have been asked of the page so far.
  unsigned persists() const { return persists_; }

 private:
  // Name, inode, size and modification time of each file: the atomic
  // writer replaces a file by renaming a new one over it, so even a write
  // of the same size within the same millisecond shows as a new inode.
  using Listing = std::vector<std::tuple<std::string, unsigned long, long long, long long>>;
  Listing list() const;

  std::string folder_;
  Listing last_;
  bool listed_ = false;
  unsigned persists_ = 0;
};

}  // namespace fl
