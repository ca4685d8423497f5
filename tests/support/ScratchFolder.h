#pragma once
// A test's own folder under the system's temporary folder: made empty and
// unique (mkdtemp, so tests running side by side never share one) when the
// object is, and removed with everything in it when the object goes. A test
// that cannot get one fails there, rather than writing somewhere shared.
#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace fl::test {

class ScratchFolder {
 public:
  /// `what` goes into the folder's name, so a folder left by a crash says
  /// which test made it.
  explicit ScratchFolder(const std::string& what = "test") {
    std::string name =
        (std::filesystem::temp_directory_path() / ("frostline-" + what + "-XXXXXX")).string();
    if (::mkdtemp(name.data()) == nullptr)
      throw std::runtime_error("cannot make a scratch folder like " + name);
    path_ = name;
  }
  ~ScratchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  operator const std::filesystem::path&() const { return path_; }
  std::filesystem::path operator/(const std::filesystem::path& p) const { return path_ / p; }
  std::string string() const { return path_.string(); }

 private:
  std::filesystem::path path_;
};

}  // namespace fl::test
