#pragma once
// An animator controller: the named states an Animator moves between, each
// playing a clip. Controllers are content (content/anim/<name>.json), parsed
// once at start-up and shared, read-only, by every Animator that uses them.
//
// File format:
//
//   {
//     "default": "idle",                 // state entered on activation, rebind
//     "writeDefaults": true,             // optional, default false; see below
//     "clips": {                         // optional; clips states share by name
//       "wobble": { <clip> }
//     },
//     "states": {
//       "idle": { "clip": "wobble", "end": "loop" },
//       "hit":  { "clip": { <clip> }, "end": "next", "next": "idle", "speed": 2 },
//       "dead": { "clip": { <clip> }, "end": "hold" }
//     }
//   }
//
// "writeDefaults" makes every state own every property the controller
// animates: what a state's clip leaves alone sits at the value the object had
// when the animator first woke, and disabling the animator or its object puts
// all of them back. Without it a property no state animates any more keeps
// its last value, so a state cut short (another play(), a disable) leaves its
// pose behind.
//
// A state's "end" says what happens when its clip runs out: "loop" starts it
// over, "hold" keeps the last pose, "next" moves on to the state named by
// "next" with whatever time was left over. Giving "next" alone implies
// "end": "next"; with neither the state holds. "speed" (>= 0, default 1)
// scales how fast the clip plays.
//
//   <clip> = {
//     "length": 1.5,       // seconds; default: the latest key or event time
//     "tracks": [
//       { "path": "Arm/Hand", "property": "rotation.z", "keys": [[0, 0], [0.5, 90, 0, 0]] },
//       { "property": "position.y", "interpolation": "step", "keys": [[0, 0], [1, 2]] },
//       { "path": "Body", "property": "sprite", "keys": [[0, "ski_a"], [0.2, "ski_b"]] },
//       { "property": "color", "keys": [[0, [1, 1, 1, 1]], [1, [1, 0, 0, 0]]] },
//       { "path": "Shadow", "property": "active", "keys": [[0, true], [0.5, false]] }
//     ],
//     "events": [ { "time": 0.5, "op": "Hit", "arg": 3 },
//                 { "time": 1, "target": "Manager", "op": "Done" } ]
//   }
//
// "path" names the target relative to the animated object, one child name
// per segment ("" or absent: the object itself). Properties:
//   position.x|y|z, rotation.x|y|z (local Euler degrees), scale.x|y|z
//     float keys [t, v] or [t, v, in, out]: Hermite between keys; a key
//     without tangents gets the slopes to its neighbours (linear);
//     "interpolation": "step" holds each key's value until the next
//   sprite, tag    string keys, step
//   color          [r, g, b] or [r, g, b, a] keys, linear ("step" allowed)
//   active         bool keys, step: the target's own active flag
//   collider.enabled  bool keys, step
//   anchoredPosition.x|y  float keys: where a UI element sits in its parent
//   and any property another module registered (AnimProperty.h).
// Keys are in increasing time order within [0, length]. Every time and
// length lies within [0, 3600] seconds, "speed" within [0, 100], colour
// channels within [0, 1], other key values, tangents and number arguments
// within +-1e6, int arguments within an int; a controller holds at most 4096
// states, clips, tracks a clip, events a clip and keys a track, and names,
// paths, string keys and arguments are at most 4096 bytes. An event calls the
// operation "op" on the components of the animated object, or of the object
// "target" names in its scene (as a button action names one); "arg" is an
// int, float, bool or string, or absent. A state whose clip is zero seconds long
// never loops: it holds (or moves on).
//
// Mistakes throw ContentError naming the file, the state or clip
// ("states.hit", "clips.wobble", "states.hit.clip") and the key at fault.
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/AnimProperty.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/TypeInfo.h"

namespace fl {

/// One key of a non-float track.
struct AnimKey {
  float time = 0;
  bool flag = false;
  Color color;
  std::string text;
};

/// A (path, property) pair some clip animates; animators bind each once.
struct AnimChannel {
  std::string path;
  std::string property;
  AnimValueKind kind = AnimValueKind::Float;
};

struct AnimTrack {
  int channel = 0;  ///< index into AnimatorController::channels
  AnimValueKind kind = AnimValueKind::Float;
  AnimationCurve curve;       ///< Float tracks
  std::vector<AnimKey> keys;  ///< every other kind
  bool step = false;          ///< colour tracks: hold instead of blending

  /// Samples the track at clip time `t` (clamped to the keys). `out.text`
  /// points into this track.
  void sample(float t, AnimValue& out) const;
};

struct AnimEvent {
  float time = 0;
  std::string op;
  OpArg arg;
  /// The object whose operation is called, by its path in the animated
  /// object's scene, as a button names its targets; empty: the animated
  /// object itself.
  std::string target;
};

struct AnimClip {
  std::string name;
  float length = 0;
  std::vector<AnimTrack> tracks;
  std::vector<AnimEvent> events;  ///< in time order (file order among equal times)
  std::vector<bool> animates;     ///< per controller channel: a track of this clip poses it
};

enum class AnimEnd { Loop, Hold, Next };

struct AnimState {
  std::string name;
  int clip = 0;  ///< index into AnimatorController::clips
  AnimEnd end = AnimEnd::Hold;
  int next = -1;  ///< state index when end is Next
  float speed = 1;
};

struct AnimatorController {
  std::string name;  ///< file name without extension
  std::string file;
  std::vector<AnimClip> clips;
  std::vector<AnimState> states;
  std::vector<AnimChannel> channels;
  int defaultState = 0;
  bool writeDefaults = false;  ///< see the file format above

  /// Index of the state, or -1.
  int findState(std::string_view stateName) const;
};

/// Parses one controller file; `file` is used in errors and gives the name.
/// Throws ContentError on any mistake.
std::shared_ptr<const AnimatorController> parseAnimatorController(const nlohmann::json& j,
                                                                  const std::string& file);

/// A content field naming a controller of content/anim/.
struct ControllerRef {
  std::string name;
  std::shared_ptr<const AnimatorController> controller;
  /// The objects of the events that name a target, resolved in the scene of
  /// the animator that reads this field: [clip][event], empty refs for the
  /// events without one. Empty when the controller was set from code.
  std::vector<std::vector<ObjectRef>> eventTargets;
  explicit operator bool() const { return controller != nullptr; }
  /// The object a targeted event calls, or null (unresolved, or gone).
  SceneObject* eventTarget(std::size_t clip, std::size_t event) const;
};

/// Looks the name up among the loaded controllers (also while only checking)
/// and checks that the object being read answers every event of it, that
/// every sprite its clips show exists, and that every track path of its
/// states names a descendant of that object.
template <>
struct FieldCodec<ControllerRef> {
  static std::string_view typeName() { return "controller"; }
  static void read(const nlohmann::json& j, ControllerRef& v, FieldReader& r);
};

}  // namespace fl
