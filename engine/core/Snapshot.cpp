/*
 * Keeps a list of keyed callbacks and has each write its part of a JSON snapshot. Adding a known
 * key replaces its callback in place, so the order stays.
 */
#include "engine/core/Snapshot.h"

#include <algorithm>

namespace fl {

SnapshotRegistry& SnapshotRegistry::global() {
  static SnapshotRegistry registry;
  return registry;
}

void SnapshotRegistry::add(std::string key, Filler fill) {
  for (auto& e : entries_)
    if (e.key == key) {
      e.fill = std::move(fill);
      return;
    }
  entries_.push_back({std::move(key), std::move(fill)});
}

void SnapshotRegistry::remove(std::string_view key) {
  std::erase_if(entries_, [&](const Entry& e) { return e.key == key; });
}

void SnapshotRegistry::clear() {
  entries_.clear();
}

void SnapshotRegistry::fill(nlohmann::json& out) const {
  // An empty filler is skipped before out[e.key] could create the key.
  for (const auto& e : entries_)
    if (e.fill) e.fill(out[e.key]);
}

}  // namespace fl
