/*
 * Runs a button's actions when it is clicked, and reads those actions from JSON content. The codec
 * turns one JSON object into a ButtonAction, checking its shape, operation and argument kind as it
 * goes, so click() has only to find the target and dispatch on the kind.
 */
#include "engine/ui/Button.h"

#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"

namespace fl {

void Button::click() {
  if (!interactable) return;
  // Counted before the actions run, so an action that reads clicks() sees this click included, and
  // a click whose targets are all gone still counts.
  ++clicks_;
  // Index loop: an operation may reach back into this button (rare), and the
  // list must not be walked through a stale iterator if it does.
  for (std::size_t i = 0; i < onClick.size(); ++i) {
    const ButtonAction& a = onClick[i];
    SceneObject* t = a.self ? &object() : a.target.get();
    if (!t) continue;
    switch (a.kind) {
      case ButtonAction::Kind::Call:
        world().callOperation(*t, a.op, a.arg);
        break;
      case ButtonAction::Kind::Activate:
        t->setActive(true);
        break;
      case ButtonAction::Kind::Deactivate:
        t->setActive(false);
        break;
    }
  }
}

void Button::reflect(TypeBuilder<Button>& t) {
  t.field("interactable", &Button::interactable).field("onClick", &Button::onClick);
}

namespace {

ArgKind readArg(const nlohmann::json& j, OpArg& out, FieldReader& r) {
  if (j.is_boolean()) {
    out = j.get<bool>();
    return ArgKind::Bool;
  }
  // The kind follows how the number is written, not its value: 3 gives Int, while 3.0 gives Float.
  if (j.is_number_integer()) {
    out = j.get<int>();
    return ArgKind::Int;
  }
  if (j.is_number_float()) {
    out = j.get<float>();
    return ArgKind::Float;
  }
  if (j.is_string()) {
    out = j.get<std::string>();
    return ArgKind::String;
  }
  r.fail("\"arg\" must be an int, a number, true/false or a string");
  return ArgKind::None;
}

std::string readPath(const nlohmann::json& j, const char* key, FieldReader& r) {
  if (!j.is_string() || j.get_ref<const std::string&>().empty())
    r.fail(std::string("\"") + key + "\" must name an object");
  return j.get<std::string>();
}

}  // namespace

void FieldCodec<ButtonAction>::read(const nlohmann::json& j, ButtonAction& a, FieldReader& r) {
  if (!j.is_object())
    r.fail(R"(expected {"target", "op", "arg"}, {"activate": path} or {"deactivate": path})");
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& k = it.key();
    if (k != "target" && k != "op" && k != "arg" && k != "activate" && k != "deactivate")
      r.fail("unknown key \"" + k + "\" in a button action");
  }
  // Starts from a fresh action, so nothing from an earlier read, such as self or arg, carries
  // over.
  a = ButtonAction{};
  // The presence of a key picks the form, whatever its value.
  const bool on = j.contains("activate"), off = j.contains("deactivate");
  if (on || off) {
    if ((on && off) || j.contains("op") || j.contains("target") || j.contains("arg"))
      r.fail("a button action either calls an operation or (de)activates one object");
    a.kind = on ? ButtonAction::Kind::Activate : ButtonAction::Kind::Deactivate;
    a.target =
        r.object(readPath(on ? j["activate"] : j["deactivate"], on ? "activate" : "deactivate", r));
    return;
  }
  if (!j.contains("op") || !j["op"].is_string() || j["op"].get_ref<const std::string&>().empty())
    r.fail("a button action needs \"op\", the operation to call");
  a.kind = ButtonAction::Kind::Call;
  a.op = j["op"].get<std::string>();
  // None stands for a missing "arg", so the check below also covers an operation called without
  // one.
  const ArgKind given = j.contains("arg") ? readArg(j["arg"], a.arg, r) : ArgKind::None;
  if (j.contains("target")) {
    const std::string path = readPath(j["target"], "target", r);
    r.requireOperation(path, a.op, given);
    a.target = r.object(path);
  } else {
    // The empty path stands for the button's own object; target stays unset, and self makes
    // click() use object() instead.
    r.requireOperation("", a.op, given);
    a.self = true;
  }
}

}  // namespace fl
