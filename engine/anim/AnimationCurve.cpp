/*
 * Evaluates keyframed float curves as cubic Hermite segments and reads them from JSON.
 * readKeyframe() marks omitted tangents with NaN, and fillLinearTangents() must replace those
 * marks before the keys become a curve, because evaluate() treats a non-finite tangent as a step.
 * Outside its key range a curve holds the nearest end value.
 */
#include "engine/anim/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace fl {

AnimationCurve AnimationCurve::linear(float t0, float v0, float t1, float v1) {
  // Equal times would divide by zero, so they get a flat slope.
  const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
  return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

float AnimationCurve::evaluate(float t) const {
  if (keys_.empty()) return 0.0f;
  if (!(t > keys_.front().time)) return keys_.front().value;  // NaN reads the start too
  if (t >= keys_.back().time) return keys_.back().value;
  // First key strictly after t; the one before it starts the segment.
  const auto it = std::upper_bound(keys_.begin(), keys_.end(), t,
                                   [](float x, const Keyframe& k) { return x < k.time; });
  // The early returns leave t strictly between the first and last key times, so the iterator is
  // neither begin() nor end() here.
  const Keyframe& a = *(it - 1);
  const Keyframe& b = *it;
  // An infinite tangent on either side of the segment holds its start value until the next key.
  if (!std::isfinite(a.outTangent) || !std::isfinite(b.inTangent)) return a.value;
  const float dt = b.time - a.time;
  const float s = (t - a.time) / dt;
  const float s2 = s * s;
  const float s3 = s2 * s;
  // Hermite weights. With both tangents equal to the slope the result is a straight line: keys (0,
  // 0) and (2, 4) with tangents 2 give s = 0.25 at t = 0.5, and the sum is 0.5625 + 0.625 - 0.1875
  // = 1.
  const float h00 = 2 * s3 - 3 * s2 + 1;
  const float h10 = s3 - 2 * s2 + s;
  const float h01 = -2 * s3 + 3 * s2;
  const float h11 = s3 - s2;
  return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

void fillLinearTangents(std::vector<Keyframe>& keys) {
  const std::size_t n = keys.size();
  auto slope = [&](std::size_t i, std::size_t j) {
    const float dt = keys[j].time - keys[i].time;
    return dt != 0 ? (keys[j].value - keys[i].value) / dt : 0.0f;
  };
  // Keys (0, 0), (1, 2), (3, 2) give the middle key an in tangent of 2 and an out tangent of 0.
  for (std::size_t i = 0; i < n; ++i) {
    // A lone key, or the outer side of an end key, has no neighbour: use the
    // inner slope so the end segment is still a straight line.
    const float before = i > 0 ? slope(i - 1, i) : (n > 1 ? slope(0, 1) : 0.0f);
    const float after = i + 1 < n ? slope(i, i + 1) : before;
    // Only NaN is filled in; given tangents and the infinite ones of a step stay.
    if (std::isnan(keys[i].inTangent)) keys[i].inTangent = before;
    if (std::isnan(keys[i].outTangent)) keys[i].outTangent = after;
  }
}

bool readKeyframe(const nlohmann::json& j, Keyframe& k, std::string& why) {
  if (!j.is_array() || (j.size() != 2 && j.size() != 4)) {
    why = "a key is [time, value] or [time, value, inTangent, outTangent]";
    return false;
  }
  constexpr double kMax = content_limits::kMaxMagnitude;
  for (const auto& e : j) {
    if (!e.is_number()) {
      why = "key entries must be numbers";
      return false;
    }
    const double v = e.get<double>();
    if (!(v >= -kMax && v <= kMax)) {
      why = "the number " + e.dump() + " is out of range (at most 1e6 either way)";
      return false;
    }
  }
  k.time = static_cast<float>(j[0].get<double>());
  k.value = static_cast<float>(j[1].get<double>());
  k.inTangent = j.size() == 4 ? static_cast<float>(j[2].get<double>()) : std::nanf("");
  k.outTangent = j.size() == 4 ? static_cast<float>(j[3].get<double>()) : std::nanf("");
  return true;
}

void FieldCodec<AnimationCurve>::read(const nlohmann::json& j, AnimationCurve& v, FieldReader& r) {
  if (j.is_string()) {
    if (j.get<std::string>() != "linear") r.fail("the only named curve is \"linear\"");
    v = AnimationCurve::linear(0, 0, 1, 1);
    return;
  }
  if (!j.is_object() || !j.contains("keys") || j.size() != 1)
    r.fail("expected {\"keys\": [[t, v, in, out], ...]} or \"linear\"");
  const auto& jk = j["keys"];
  if (!jk.is_array() || jk.empty()) r.fail("\"keys\" must be a non-empty list");
  if (jk.size() > content_limits::kMaxListLength)
    r.fail(std::to_string(jk.size()) + " keys; at most " +
           std::to_string(content_limits::kMaxListLength));
  std::vector<Keyframe> keys(jk.size());
  std::string why;
  for (std::size_t i = 0; i < jk.size(); ++i) {
    if (!readKeyframe(jk[i], keys[i], why)) r.fail("key " + std::to_string(i) + ": " + why);
    // Compared after narrowing to float, so two times that round to the same float are refused
    // too; evaluate() divides by their difference.
    if (i > 0 && !(keys[i].time > keys[i - 1].time))
      r.fail("key " + std::to_string(i) + ": times must increase");
  }
  fillLinearTangents(keys);
  v = AnimationCurve(std::move(keys));
}

}  // namespace fl
