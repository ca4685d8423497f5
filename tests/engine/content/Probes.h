#pragma once
// Component types that content tests place on objects: a probe that notes
// what it saw when its callbacks ran, a button-like one whose binding names a
// target and an operation, one that holds asset references, and one with a
// field content must set.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "tests/support/Probe.h"

namespace fl::test {

/// Notes "label:awake:<target name>" and "label:enable" in the probe log, so a
/// test sees both the order of callbacks and whether fields were set before them.
class Linker : public Behaviour {
 public:
  std::string label = "?";
  ObjectRef target;
  std::vector<ObjectRef> others;
  int number = 0;

  void awake() override { note(label, "awake:" + (target ? target->name() : std::string("null"))); }
  void onEnable() override { note(label, "enable"); }

  static void reflect(TypeBuilder<Linker>& t) {
    t.field("label", &Linker::label)
        .field("target", &Linker::target)
        .field("others", &Linker::others)
        .field("number", &Linker::number);
  }
};

/// A target for buttons: operations of each argument kind.
class Pressable : public Behaviour {
 public:
  int presses = 0;
  int level = 0;
  void Press() { ++presses; }
  void SetLevel(int l) { level = l; }
  void Say(const std::string&) {}
  static void reflect(TypeBuilder<Pressable>& t) {
    t.op("Press", &Pressable::Press)
        .op("SetLevel", &Pressable::SetLevel)
        .op("Say", &Pressable::Say);
  }
};

/// What a button binds to: {"target": path, "op": name, "arg": value?}.
struct ClickBinding {
  ObjectRef object;
  std::string op;
};

}  // namespace fl::test

namespace fl {
template <>
struct FieldCodec<test::ClickBinding> {
  static std::string_view typeName() { return "click"; }
  static void read(const nlohmann::json& j, test::ClickBinding& v, FieldReader& r) {
    if (!j.is_object() || !j.contains("target") || !j.contains("op"))
      r.fail("expected {target, op}");
    const std::string target = j["target"].get<std::string>();
    v.op = j["op"].get<std::string>();
    ArgKind kind = ArgKind::None;
    if (j.contains("arg")) {
      const auto& a = j["arg"];
      kind = a.is_boolean()          ? ArgKind::Bool
             : a.is_number_integer() ? ArgKind::Int
             : a.is_number()         ? ArgKind::Float
             : a.is_string()         ? ArgKind::String
                                     : ArgKind::None;
    }
    r.requireOperation(target, v.op, kind);
    v.object = r.object(target);
  }
};
}  // namespace fl

namespace fl::test {

class Clicker : public Behaviour {
 public:
  ClickBinding onClick;
  static void reflect(TypeBuilder<Clicker>& t) { t.field("onClick", &Clicker::onClick); }
};

class Assetful : public Behaviour {
 public:
  SpriteRef sprite;
  SoundRef sound;
  TemplateRef prefab;
  static void reflect(TypeBuilder<Assetful>& t) {
    t.field("sprite", &Assetful::sprite)
        .field("sound", &Assetful::sound)
        .field("prefab", &Assetful::prefab);
  }
};

/// A behaviour that can't work without its seat; the gear may be left out.
class Rider : public Behaviour {
 public:
  ObjectRef seat;
  int gear = 0;
  static void reflect(TypeBuilder<Rider>& t) {
    t.field("seat", &Rider::seat).required().field("gear", &Rider::gear);
  }
};

/// Registers the probes once per process.
void registerProbes();

}  // namespace fl::test
