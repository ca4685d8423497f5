#include "engine/web/WebStorage.h"

#include <dirent.h>
#include <emscripten.h>
#include <sys/stat.h>

#include <algorithm>

namespace fl {

namespace {

// The page serialises persists: one in flight, at most one more waiting.
// clang-format off
EM_JS(void, web_storage_persist, (), {
  if (Module.persistSaves) Module.persistSaves();
});
// clang-format on

}  // namespace

WebStorage::Listing WebStorage::list() const {
  Listing out;
  DIR* d = opendir(folder_.c_str());
  if (!d) return out;
  while (dirent* e = readdir(d)) {
    const std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    struct stat st {};
    if (stat((folder_ + "/" + name).c_str(), &st) != 0) continue;
    out.emplace_back(name, static_cast<unsigned long>(st.st_ino),
                     static_cast<long long>(st.st_size),
                     static_cast<long long>(st.st_mtime) * 1000000000LL +
                         static_cast<long long>(st.st_mtim.tv_nsec));
  }
  closedir(d);
  std::sort(out.begin(), out.end());
  return out;
}

bool WebStorage::persistIfChanged() {
  Listing now = list();
  if (listed_ && now == last_) return false;
  const bool first = !listed_;
  listed_ = true;
  last_ = std::move(now);
  // The first listing is what the page just read back: nothing new to write.
  if (first) return false;
  persist();
  return true;
}

void WebStorage::persist() {
  ++persists_;
  web_storage_persist();
}

}  // namespace fl
