/*
 * Turns a key or button name into a KeyCommand by scanning a constant table, and queues the
 * matching event on an Input. Lookups change nothing; only pushCommand touches the Input. An
 * unknown name passes through as Kind::None and ends as a false return.
 */
#include "engine/input/KeyMap.h"

#include <cctype>

#include "engine/input/Input.h"

namespace fl {

namespace {

using Kind = KeyCommand::Kind;

struct Binding {
  std::string_view name;
  KeyCommand command;
};

constexpr Binding kKeys[] = {
    {"space", {Kind::Confirm}},
    {"return", {Kind::Confirm}},
    {"keypad enter", {Kind::Confirm}},
    {"up", {Kind::Move, FocusStep::Up}},
    {"down", {Kind::Move, FocusStep::Down}},
    {"left", {Kind::Move, FocusStep::Left}},
    {"right", {Kind::Move, FocusStep::Right}},
    {"tab", {Kind::Move, FocusStep::Next}},
    {"escape", {Kind::Back}},
    {"ac back", {Kind::Back}},
    {"p", {Kind::Pause}},
    {"pause", {Kind::Pause}},
};

// Separate from the keys because a name may occur on both devices: "a" confirms here, while
// commandForKey("a") finds nothing.
constexpr Binding kButtons[] = {
    {"a", {Kind::Confirm}},
    {"b", {Kind::Back}},
    {"start", {Kind::Pause}},
    {"dpup", {Kind::Move, FocusStep::Up}},
    {"dpdown", {Kind::Move, FocusStep::Down}},
    {"dpleft", {Kind::Move, FocusStep::Left}},
    {"dpright", {Kind::Move, FocusStep::Right}},
};

// The size check keeps b[i] in range; the unsigned char casts matter because tolower is undefined
// for negative values other than EOF.
bool sameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// The first matching row wins; without one, the default KeyCommand has kind None.
template <std::size_t N>
KeyCommand lookUp(const Binding (&table)[N], std::string_view name) {
  for (const Binding& b : table)
    if (sameName(b.name, name)) return b.command;
  return {};
}

}  // namespace

KeyCommand commandForKey(std::string_view keyName, bool shift) {
  KeyCommand c = lookUp(kKeys, keyName);
  // Only Next is reversed: shift with "tab" gives Previous, with "up" still Up.
  if (shift && c.kind == Kind::Move && c.step == FocusStep::Next) c.step = FocusStep::Previous;
  return c;
}

KeyCommand commandForButton(std::string_view buttonName) {
  return lookUp(kButtons, buttonName);
}

bool pushCommand(Input& input, const KeyCommand& c) {
  switch (c.kind) {
    case Kind::None:
      return false;
    case Kind::Confirm:
      input.pushConfirm();
      return true;
    case Kind::Move:
      input.pushMove(c.step);
      return true;
    case Kind::Back:
      input.pushBack();
      return true;
    case Kind::Pause:
      input.pushPause();
      return true;
  }
  // Reached only if kind holds no listed enumerator.
  return false;
}

}  // namespace fl
