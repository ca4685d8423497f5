#pragma once
// How each field type is read from content JSON. Specialise FieldCodec<T>
// with typeName() and read(json, T&, FieldReader&); read() reports a bad
// value through FieldReader::fail, which names file, object and field.
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeInfo.h"

namespace fl {

struct AnimatorController;

class FieldReader {
 public:
  virtual ~FieldReader() = default;
  /// Throws ContentError naming the file, object and field being read.
  [[noreturn]] virtual void fail(const std::string& message) = 0;
  /// The object at `path` in the same scene (or template) as the component.
  virtual ObjectRef object(const std::string& path) = 0;
  /// Checks that a sprite, sound or template of that name exists (fail() if not).
  virtual void requireSprite(const std::string& name) = 0;
  virtual void requireSound(const std::string& name) = 0;
  virtual const ObjectDesc* templ(const std::string& name) = 0;
  /// Checks that the object at `objectPath` ("" = the object being read) has a
  /// component with operation `op` that accepts an argument of kind `given`.
  virtual void requireOperation(const std::string& objectPath, const std::string& op,
                                ArgKind given) = 0;
  /// Whether the object being read has a descendant at `relPath`, one child
  /// name per "/" segment ("" = the object itself). Readers that hold no
  /// description tree (hand-made ones in tests) can't tell, and say yes.
  virtual bool hasRelative(const std::string& relPath) {
    (void)relPath;
    return true;
  }
  /// True while content is only being checked (no live objects exist).
  virtual bool checking() const = 0;
  /// The animator controller of content/anim/ by that name, or null. The
  /// animation module parses controllers and reads this field type; the
  /// reader only looks the name up.
  virtual std::shared_ptr<const AnimatorController> controller(const std::string& name) = 0;
};

/// Bounds every content value is read within, whatever its field: far past
/// anything a scene needs, short of what could exhaust memory or time.
namespace content_limits {
inline constexpr double kMaxMagnitude = 1e6;           ///< any number, as a float
inline constexpr std::size_t kMaxStringLength = 4096;  ///< a label, a name, a path
inline constexpr std::size_t kMaxListLength = 4096;    ///< entries of a list field
}  // namespace content_limits

/// Reads a JSON integer that must fit in [lo, hi]; a value outside (or one
/// too large for any integer type) fails, it is never wrapped.
inline int readBoundedInt(const nlohmann::json& j, FieldReader& r, long long lo, long long hi) {
  if (!j.is_number_integer()) r.fail("expected an int");
  const bool huge = j.is_number_unsigned() && j.get<unsigned long long>() > 0x7fffffffffffffffULL;
  const long long v = huge ? 0 : j.get<long long>();
  if (huge || v < lo || v > hi)
    r.fail("expected an int from " + std::to_string(lo) + " to " + std::to_string(hi) + ", got " +
           j.dump());
  return static_cast<int>(v);
}

/// Reads a finite JSON number of magnitude at most kMaxMagnitude.
inline float readBoundedFloat(const nlohmann::json& j, FieldReader& r) {
  if (!j.is_number()) r.fail("expected a number");
  const double v = j.get<double>();
  if (!(v >= -content_limits::kMaxMagnitude && v <= content_limits::kMaxMagnitude))
    r.fail("the number " + j.dump() + " is out of range (at most 1e6 either way)");
  return static_cast<float>(v);
}

template <class T>
struct FieldCodec;

template <>
struct FieldCodec<int> {
  static std::string_view typeName() { return "int"; }
  static void read(const nlohmann::json& j, int& v, FieldReader& r) {
    v = readBoundedInt(j, r, INT32_MIN, INT32_MAX);
  }
};

template <>
struct FieldCodec<float> {
  static std::string_view typeName() { return "float"; }
  static void read(const nlohmann::json& j, float& v, FieldReader& r) {
    v = readBoundedFloat(j, r);
  }
};

template <>
struct FieldCodec<bool> {
  static std::string_view typeName() { return "bool"; }
  static void read(const nlohmann::json& j, bool& v, FieldReader& r) {
    if (!j.is_boolean()) r.fail("expected true or false");
    v = j.get<bool>();
  }
};

template <>
struct FieldCodec<std::string> {
  static std::string_view typeName() { return "string"; }
  static void read(const nlohmann::json& j, std::string& v, FieldReader& r) {
    if (!j.is_string()) r.fail("expected a string");
    if (j.get_ref<const std::string&>().size() > content_limits::kMaxStringLength)
      r.fail("a string of " + std::to_string(j.get_ref<const std::string&>().size()) +
             " bytes; at most " + std::to_string(content_limits::kMaxStringLength));
    v = j.get<std::string>();
  }
};

template <>
struct FieldCodec<Vec3> {
  static std::string_view typeName() { return "vec3"; }
  static void read(const nlohmann::json& j, Vec3& v, FieldReader& r) {
    if (!j.is_array() || j.size() < 2 || j.size() > 3) r.fail("expected [x, y] or [x, y, z]");
    for (const auto& e : j)
      if (!e.is_number()) r.fail("expected numbers");
    v = {readBoundedFloat(j[0], r), readBoundedFloat(j[1], r),
         j.size() > 2 ? readBoundedFloat(j[2], r) : 0.0f};
  }
};

template <>
struct FieldCodec<ObjectRef> {
  static std::string_view typeName() { return "object"; }
  static void read(const nlohmann::json& j, ObjectRef& v, FieldReader& r) {
    if (j.is_null()) {
      v = ObjectRef();
      return;
    }
    if (!j.is_string()) r.fail("expected the path of an object of the same scene");
    v = r.object(j.get<std::string>());
  }
};

template <>
struct FieldCodec<Color> {
  static std::string_view typeName() { return "color"; }
  static void read(const nlohmann::json& j, Color& v, FieldReader& r) {
    if (!j.is_array() || j.size() < 3 || j.size() > 4) r.fail("expected [r, g, b] or [r, g, b, a]");
    for (const auto& e : j)
      if (!e.is_number()) r.fail("expected numbers");
    v = {readBoundedFloat(j[0], r), readBoundedFloat(j[1], r), readBoundedFloat(j[2], r),
         j.size() > 3 ? readBoundedFloat(j[3], r) : 1.0f};
  }
};

template <>
struct FieldCodec<SpriteRef> {
  static std::string_view typeName() { return "sprite"; }
  static void read(const nlohmann::json& j, SpriteRef& v, FieldReader& r) {
    if (j.is_null()) {
      v = {};
      return;
    }
    if (!j.is_string()) r.fail("expected a sprite name");
    v.name = j.get<std::string>();
    if (!v.name.empty()) r.requireSprite(v.name);
  }
};

template <>
struct FieldCodec<SoundRef> {
  static std::string_view typeName() { return "sound"; }
  static void read(const nlohmann::json& j, SoundRef& v, FieldReader& r) {
    if (j.is_null()) {
      v = {};
      return;
    }
    if (!j.is_string()) r.fail("expected a sound name");
    v.name = j.get<std::string>();
    if (!v.name.empty()) r.requireSound(v.name);
  }
};

template <>
struct FieldCodec<TemplateRef> {
  static std::string_view typeName() { return "template"; }
  static void read(const nlohmann::json& j, TemplateRef& v, FieldReader& r) {
    if (j.is_null()) {
      v = {};
      return;
    }
    if (!j.is_string()) r.fail("expected a template name");
    v.name = j.get<std::string>();
    v.desc = r.templ(v.name);
  }
};

/// A JSON list into `v`, each entry by its own codec; a non-list, or one
/// longer than the content limit, fails. A codec of its own for a list type
/// (one that checks the entries together) reads through this too.
template <class T>
void readList(const nlohmann::json& j, std::vector<T>& v, FieldReader& r) {
  if (!j.is_array()) r.fail("expected a list");
  if (j.size() > content_limits::kMaxListLength)
    r.fail("a list of " + std::to_string(j.size()) + " entries; at most " +
           std::to_string(content_limits::kMaxListLength));
  v.clear();
  v.resize(j.size());
  for (std::size_t i = 0; i < j.size(); ++i) FieldCodec<T>::read(j[i], v[i], r);
}

template <class T>
struct FieldCodec<std::vector<T>> {
  static std::string_view typeName() { return "list"; }
  static void read(const nlohmann::json& j, std::vector<T>& v, FieldReader& r) {
    readList(j, v, r);
  }
};

}  // namespace fl
