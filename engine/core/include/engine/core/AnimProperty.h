#pragma once
// What an animation track can drive, by name. The transform, the tag and the
// active flag are known here; modules that own other state (the sprite and
// colour of a renderer, the enable flag of a collider) plug in. The table is
// part of the core's reflection, beside TypeInfo, so that neither those
// modules nor animation (engine/anim) include one another:
//
//   fl::registerAnimProperty("collider.enabled", fl::AnimValueKind::Bool,
//       [](fl::SceneObject& o, const fl::AnimValue& v) { ... v.flag ... },
//       [](fl::SceneObject& o, fl::AnimValue& out) { ...; return true; });
//
// Registration happens once at start-up (registerEngineTypes) and the table
// lives for the process. The names "sprite" (String), "color" (Color) and
// "collider.enabled" (Bool) are known before their modules register, so
// controllers parse in any order; a track whose property has no apply
// function yet simply does nothing.
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace fl {

class SceneObject;

enum class AnimValueKind { Float, Bool, String, Color };

/// Name of a value kind as error messages write it.
std::string_view animValueKindName(AnimValueKind k);

/// One sampled value. Only the member of the property's kind is meaningful;
/// `text` points into the controller and is valid during the call only.
struct AnimValue {
  float number = 0;
  bool flag = false;
  Color color;
  std::string_view text;
};

/// Writes a sampled value to the target object. Runs every frame the track
/// plays, so it should be cheap when the value is unchanged.
using AnimApply = std::function<void(SceneObject&, const AnimValue&)>;
/// Reads the object's current value (to restore it on rebind); false when the
/// object has nothing to read (no renderer, no collider).
using AnimRead = std::function<bool(SceneObject&, AnimValue&)>;

struct AnimProperty {
  std::string name;
  AnimValueKind kind = AnimValueKind::Float;
  AnimApply apply;  ///< empty until the owning module registers
  AnimRead read;    ///< optional
};

/// Adds the property `name`, or another handler for it: when two modules
/// register one name, both apply functions run and the first read that finds
/// something wins. Registering a name under a second kind is a programming
/// error (std::logic_error). Pointers from findAnimProperty stay valid.
void registerAnimProperty(std::string name, AnimValueKind kind, AnimApply apply,
                          AnimRead read = {});
/// The property, registered or only known by name; null if neither.
const AnimProperty* findAnimProperty(std::string_view name);

}  // namespace fl
