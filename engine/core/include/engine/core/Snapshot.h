#pragma once
// Shared values that every trace snapshot carries. Game code registers a
// filler for each value it wants a headless run to show (the run state, the
// energy, the gift count); the runner calls fill() when it writes a
// {"event": "snapshot"} line. Keys are top-level members of that line, so
// pick names that don't clash with "frame", "time", "event" or "watch".
//
// Registrations live for the process (statics outlive scenes); clear() is
// for tests.
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace fl {

class SnapshotRegistry {
 public:
  using Filler = std::function<void(nlohmann::json&)>;

  static SnapshotRegistry& global();

  /// Adds, or replaces, the filler for `key`; it writes the value it is given.
  void add(std::string key, Filler fill);
  void remove(std::string_view key);
  void clear();
  /// Sets out[key] from every filler, in the order keys were first added.
  void fill(nlohmann::json& out) const;
  bool empty() const { return entries_.empty(); }

 private:
  struct Entry {
    std::string key;
    Filler fill;
  };
  std::vector<Entry> entries_;
};

}  // namespace fl
