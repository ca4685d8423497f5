/*
 * Makes a randomly named folder under the system's temporary directory and deletes it on
 * destruction; path_ stays empty until a folder is created, which tells the destructor whether
 * there is anything to remove.
 */
#include "app/ScratchDir.h"

#include <fstream>
#include <random>

#include "engine/settings/Settings.h"

namespace fl::app {

namespace fs = std::filesystem;

ScratchDir::~ScratchDir() {
  std::error_code ec;
  if (!path_.empty()) fs::remove_all(path_, ec);
}

bool ScratchDir::make(const std::optional<std::string>& settingsText) {
  std::error_code ec;
  const fs::path base = fs::temp_directory_path(ec);
  if (ec) return false;
  std::mt19937_64 rng(std::random_device{}());
  for (int i = 0; i < 16; ++i) {
    fs::path p = base / ("frostline-headless-" + std::to_string(rng() % 1000000000));
    // False for a folder that already exists, so one made by another process is neither adopted
    // nor later deleted; a new name is tried instead.
    if (fs::create_directory(p, ec)) {
      path_ = p;
      break;
    }
  }
  if (path_.empty()) return false;
  if (settingsText) {
    std::ofstream f(path_ / Settings::kFileName, std::ios::binary);
    f << *settingsText;
    if (!f) return false;
  }
  return true;
}

}  // namespace fl::app
