/*
 * Keeps one process-wide table that maps a property name to its value kind and to the functions
 * that write and read it on a SceneObject. The table fills itself with the built-in entries on
 * first use; registerAnimProperty() then replaces or adds entries, and findAnimProperty() hands
 * out pointers into it.
 */
#include "engine/anim/AnimProperty.h"

#include <deque>

#include "engine/core/SceneObject.h"

namespace fl {

namespace {

// A deque keeps element addresses stable while modules add entries, so
// animators may hold plain pointers to properties.
std::deque<AnimProperty>& table() {
  static std::deque<AnimProperty> t = [] {
    std::deque<AnimProperty> d;
    // Adds three Float entries for one vector, so "position" gives "position.x", "position.y" and
    // "position.z".
    auto vec = [&d](const char* base, Vec3 (SceneObject::*get)() const,
                    void (SceneObject::*set)(Vec3)) {
      const std::string b = base;
      for (int axis = 0; axis < 3; ++axis) {
        float Vec3::*c = axis == 0 ? &Vec3::x : axis == 1 ? &Vec3::y : &Vec3::z;
        d.push_back({b + "." + "xyz"[axis], AnimValueKind::Float,
                     [get, set, c](SceneObject& o, const AnimValue& v) {
                       // The setter takes a whole vector, so the current one is read first; the
                       // other two axes keep their values.
                       Vec3 p = (o.*get)();
                       p.*c = v.number;
                       (o.*set)(p);
                     },
                     [get, c](SceneObject& o, AnimValue& out) {
                       out.number = (o.*get)().*c;
                       return true;
                     }});
      }
    };
    vec("position", &SceneObject::localPosition, &SceneObject::setLocalPosition);
    vec("rotation", &SceneObject::localEuler, &SceneObject::setLocalEuler);
    vec("scale", &SceneObject::localScale, &SceneObject::setLocalScale);
    d.push_back({"tag", AnimValueKind::String,
                 [](SceneObject& o, const AnimValue& v) {
                   // An equal tag is not set again, so a track posed every frame does not call
                   // setTag() every frame.
                   if (o.tag() != v.text) o.setTag(std::string(v.text));
                 },
                 [](SceneObject& o, AnimValue& out) {
                   out.text = o.tag();
                   return true;
                 }});
    d.push_back({"active", AnimValueKind::Bool,
                 [](SceneObject& o, const AnimValue& v) { o.setActive(v.flag); },
                 [](SceneObject& o, AnimValue& out) {
                   out.flag = o.activeSelf();
                   return true;
                 }});
    // Owned by other modules; known here so content parses before they register.
    d.push_back({"sprite", AnimValueKind::String, {}, {}});
    d.push_back({"color", AnimValueKind::Color, {}, {}});
    d.push_back({"collider.enabled", AnimValueKind::Bool, {}, {}});
    return d;
  }();
  return t;
}

}  // namespace

std::string_view animValueKindName(AnimValueKind k) {
  switch (k) {
    case AnimValueKind::Float:
      return "float";
    case AnimValueKind::Bool:
      return "bool";
    case AnimValueKind::String:
      return "string";
    case AnimValueKind::Color:
      return "color";
  }
  return "?";
}

void registerAnimProperty(std::string name, AnimValueKind kind, AnimApply apply, AnimRead read) {
  auto& t = table();
  // Overwriting in place keeps the entry's address, so pointers handed out earlier see the new
  // kind and functions.
  for (auto& p : t)
    if (p.name == name) {
      p.kind = kind;
      p.apply = std::move(apply);
      p.read = std::move(read);
      return;
    }
  t.push_back({std::move(name), kind, std::move(apply), std::move(read)});
}

// Returns null for an unknown name. An entry without functions still counts as found, so test
// apply and read before calling them.
const AnimProperty* findAnimProperty(std::string_view name) {
  for (const auto& p : table())
    if (p.name == name) return &p;
  return nullptr;
}

}  // namespace fl
