/*
 * Keeps one process-wide table that maps a property name, such as "position.x", to a value kind
 * and a pair of handlers that write it to and read it from a scene object. The table fills itself
 * with the transform, tag and active entries on first use. Registration then adds a name or joins
 * more handlers to one already there, and lookup hands out pointers into the table. Entries are
 * never removed, but a later registration can still change the handlers behind a pointer.
 */
#include "engine/core/AnimProperty.h"

#include <deque>
#include <stdexcept>

#include "engine/core/SceneObject.h"

namespace fl {

namespace {

// A deque keeps element addresses stable while modules add entries, so
// animators may hold plain pointers to properties.
std::deque<AnimProperty>& table() {
  static std::deque<AnimProperty> t = [] {
    std::deque<AnimProperty> d;
    auto vec = [&d](const char* base, Vec3 (SceneObject::*get)() const,
                    void (SceneObject::*set)(Vec3)) {
      const std::string b = base;
      for (int axis = 0; axis < 3; ++axis) {
        float Vec3::*c = axis == 0 ? &Vec3::x : axis == 1 ? &Vec3::y : &Vec3::z;
        d.push_back({b + "." + "xyz"[axis], AnimValueKind::Float,
                     [get, set, c](SceneObject& o, const AnimValue& v) {
                       // The setter takes a whole vector, so the other two axes are read and
                       // handed back: a curve on "position.x" passes y and z through.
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
                   // The call is made only for a tag that differs, which also spares building a
                   // string when nothing changes.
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
  for (auto& p : t) {
    if (p.name != name) continue;
    // An entry without an apply handler is a placeholder whose kind may still be replaced. Once a
    // handler exists, a second kind would feed it values from the wrong member, so that throws.
    if (p.apply && p.kind != kind)
      throw std::logic_error("animation property '" + name + "' registered with two kinds");
    p.kind = kind;
    // Several modules may answer one name (a sprite on a renderer or on a UI
    // image); each handler looks for its own component, so all of them run.
    if (p.apply && apply)
      p.apply = [first = std::move(p.apply), second = std::move(apply)](SceneObject& o,
                                                                        const AnimValue& v) {
        first(o, v);
        second(o, v);
      };
    else if (apply)
      p.apply = std::move(apply);
    // Unlike writes, reads stop at the first handler that answers true, so the earliest
    // registration wins when both could answer.
    if (p.read && read)
      p.read = [first = std::move(p.read), second = std::move(read)](SceneObject& o, AnimValue& v) {
        return first(o, v) || second(o, v);
      };
    else if (read)
      p.read = std::move(read);
    return;
  }
  t.push_back({std::move(name), kind, std::move(apply), std::move(read)});
}

const AnimProperty* findAnimProperty(std::string_view name) {
  for (const auto& p : table())
    if (p.name == name) return &p;
  return nullptr;
}

}  // namespace fl
