/*
 * Adapts the engine's file helpers to the platform's simpler calls: paths are split, error objects
 * become text, and the engine's read results shrink to three.
 */
#include "platform/AtomicFile.h"

#include <utility>

#include "engine/core/AtomicFile.h"
#include "engine/core/BoundedFile.h"

namespace fl {

bool writeFileAtomically(const std::string& path, std::string_view bytes, std::string* why) {
  const auto slash = path.rfind('/');
  // The writer takes folder and name apart: "save/a.json" gives the name "a.json", and a path
  // without a slash is the name itself.
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  AtomicWriteError error;
  if (replaceFileAtomically(folderOf(path), name, bytes, Replacing::RegularFile, &error))
    return true;
  if (why) *why = error.text();
  return false;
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
      // A missing file isn't explained: `why` is written only here.
      if (why) *why = std::move(reason);
      return ReadStatus::Failed;
  }
}

std::string setAside(const std::string& path) {
  return keepAsCorrupt(path);
}

}  // namespace fl
