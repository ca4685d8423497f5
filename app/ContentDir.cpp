/*
 * Tries candidate folders in order and keeps the first that holds an app.json, recording each path
 * it looks at so that a failed search can be explained.
 */
#include "app/ContentDir.h"

#include <system_error>

namespace fl::app {

namespace fs = std::filesystem;

ContentSearch findContent(const std::string& given, const fs::path& program,
                          const std::string& installRelative, const std::string& sourceDir) {
  ContentSearch s;
  if (!given.empty()) {
    s.tried.push_back(given);
    s.dir = given;
    return s;
  }
  std::vector<fs::path> candidates;
  if (!program.empty()) candidates.push_back(program.parent_path() / installRelative);
  if (!sourceDir.empty()) candidates.push_back(sourceDir);
  for (const fs::path& c : candidates) {
    const fs::path dir = c.lexically_normal();
    s.tried.push_back(dir.string());
    // With an error code, an unreadable or absent folder counts as not found instead of throwing,
    // so the next candidate still gets its turn.
    std::error_code ec;
    if (fs::is_regular_file(dir / "app.json", ec)) {
      s.dir = dir.string();
      break;
    }
  }
  return s;
}

fs::path runningProgram() {
  std::error_code ec;
  fs::path p = fs::canonical("/proc/self/exe", ec);
  return ec ? fs::path() : p;
}

}  // namespace fl::app
