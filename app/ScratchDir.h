#pragma once
// A replay must not touch the player's own progress, so unless told where,
// it runs in a scratch folder holding the settings the recording started
// with; any other headless run gets an empty one. Removed with its contents
// when it goes.
#include <filesystem>
#include <optional>
#include <string>

namespace fl::app {

class ScratchDir {
 public:
  ScratchDir() = default;
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  /// Makes the folder, with a settings file of `settingsText` when given.
  bool make(const std::optional<std::string>& settingsText);
  std::string path() const { return path_.string(); }

 private:
  std::filesystem::path path_;
};

}  // namespace fl::app
