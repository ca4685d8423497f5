#pragma once
// References from content to files that a back end turns into resources: a
// sprite is an SVG under content/art/, a sound a synth recipe under
// content/sounds/, named by file name without extension. An empty name is
// "none" (a clip field left empty plays nothing).
#include <string>

namespace fl {

struct SpriteRef {
  std::string name;
  bool empty() const { return name.empty(); }
  friend bool operator==(const SpriteRef&, const SpriteRef&) = default;
};

struct SoundRef {
  std::string name;
  bool empty() const { return name.empty(); }
  friend bool operator==(const SoundRef&, const SoundRef&) = default;
};

struct ObjectDesc;
/// An object template of content/templates/.
struct TemplateRef {
  const ObjectDesc* desc = nullptr;
  std::string name;
  explicit operator bool() const { return desc != nullptr; }
};

}  // namespace fl
