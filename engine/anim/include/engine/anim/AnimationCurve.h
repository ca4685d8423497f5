#pragma once
// A float curve over time: keyframes joined by cubic Hermite segments, held
// flat at the first and last value outside the keys. Behaviours keep curves
// as fields set from content (a zombie's speed ramp, a zoom profile) and
// evaluate them at a time; float animation tracks are curves too.
//
// Tangents are slopes (dv/dt). Between keys a and b the segment uses
// a.outTangent and b.inTangent, scaled by the segment's length, so a curve
// keeps its shape when keys are moved apart. A non-finite tangent on either
// side makes the segment a step: it holds a's value until b.
//
// Content writes a curve field as {"keys": [[t, v, in, out], ...]} (a key of
// just [t, v] gets the slopes to its neighbours, so such a curve is
// piecewise linear), or "linear" for the ramp from (0, 0) to (1, 1). A curve
// has at most content_limits::kMaxListLength keys.
#include <string>
#include <vector>

#include "engine/core/FieldCodec.h"

namespace fl {

struct Keyframe {
  float time = 0;
  float value = 0;
  float inTangent = 0;   ///< slope arriving at this key
  float outTangent = 0;  ///< slope leaving this key
};

class AnimationCurve {
 public:
  AnimationCurve() = default;
  /// Keys in strictly increasing time order (not checked here; content
  /// parsing rejects anything else).
  explicit AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {}

  /// The straight ramp from (t0, v0) to (t1, v1); both tangents are its slope.
  static AnimationCurve linear(float t0, float v0, float t1, float v1);

  /// Value at `t`. An empty curve reads 0.
  float evaluate(float t) const;

  const std::vector<Keyframe>& keys() const { return keys_; }
  bool empty() const { return keys_.empty(); }
  /// Time of the last key (0 when empty).
  float endTime() const { return keys_.empty() ? 0.0f : keys_.back().time; }

 private:
  std::vector<Keyframe> keys_;
};

/// Gives [t, v] keys (marked by NaN tangents) the slopes to their neighbours;
/// keys with explicit tangents keep them.
void fillLinearTangents(std::vector<Keyframe>& keys);

/// Reads one key of a curve: [t, v] or [t, v, in, out], each number within
/// content_limits::kMaxMagnitude. Returns false with `why` set on a bad shape
/// or a number out of range. Shared by curve fields and animation tracks.
bool readKeyframe(const nlohmann::json& j, Keyframe& k, std::string& why);

template <>
struct FieldCodec<AnimationCurve> {
  static std::string_view typeName() { return "curve"; }
  static void read(const nlohmann::json& j, AnimationCurve& v, FieldReader& r);
};

}  // namespace fl
