/*
 * Finds registered types by name, and their fields, operations and routines, by scanning short
 * lists from the front; a miss gives null. An operation call goes from a type to its OpInfo, then
 * through coerceArg, which turns the given argument into the kind the operation declares.
 */
#include "engine/core/TypeInfo.h"

#include <cmath>

namespace fl {

std::string_view argKindName(ArgKind k) {
  switch (k) {
    case ArgKind::None:
      return "none";
    case ArgKind::Int:
      return "int";
    case ArgKind::Float:
      return "float";
    case ArgKind::Bool:
      return "bool";
    case ArgKind::String:
      return "string";
  }
  return "?";
}

const FieldInfo* TypeInfo::field(std::string_view n) const {
  for (const auto& f : fields)
    if (f.name == n) return &f;
  return nullptr;
}

const OpInfo* TypeInfo::op(std::string_view n) const {
  for (const auto& o : ops)
    if (o.name == n) return &o;
  return nullptr;
}

const RoutineInfo* TypeInfo::routine(std::string_view n) const {
  for (const auto& r : routines)
    if (r.name == n) return &r;
  return nullptr;
}

// Numbers convert between int and float, an absent argument becomes the zero value of the wanted
// kind, and nothing else crosses kinds: a bool is no int and a string is never parsed. On false,
// `out` is untouched.
bool coerceArg(const OpArg& in, ArgKind want, OpArg& out) {
  switch (want) {
    case ArgKind::None:
      out = std::monostate{};
      return true;  // an argument given to a no-argument operation is ignored
    case ArgKind::Int:
      if (auto* i = std::get_if<int>(&in)) {
        out = *i;
        return true;
      }
      if (auto* f = std::get_if<float>(&in)) {
        // A fraction is refused, not rounded: 2.0 becomes 2, 2.5 fails. NaN fails too, since it
        // never equals itself.
        if (std::floor(*f) != *f) return false;
        out = static_cast<int>(*f);
        return true;
      }
      if (std::holds_alternative<std::monostate>(in)) {
        out = 0;
        return true;
      }
      return false;
    case ArgKind::Float:
      if (auto* f = std::get_if<float>(&in)) {
        out = *f;
        return true;
      }
      if (auto* i = std::get_if<int>(&in)) {
        out = static_cast<float>(*i);
        return true;
      }
      if (std::holds_alternative<std::monostate>(in)) {
        out = 0.0f;
        return true;
      }
      return false;
    case ArgKind::Bool:
      if (auto* b = std::get_if<bool>(&in)) {
        out = *b;
        return true;
      }
      if (std::holds_alternative<std::monostate>(in)) {
        out = false;
        return true;
      }
      return false;
    case ArgKind::String:
      if (auto* s = std::get_if<std::string>(&in)) {
        out = *s;
        return true;
      }
      if (std::holds_alternative<std::monostate>(in)) {
        out = std::string();
        return true;
      }
      return false;
  }
  return false;
}

TypeRegistry& TypeRegistry::global() {
  static TypeRegistry r;
  return r;
}

// Names stay unique: a second type of the same name takes the first one's place and frees it,
// which ends the life of pointers find() gave for it.
void TypeRegistry::add(std::unique_ptr<TypeInfo> t) {
  for (auto& existing : types_)
    if (existing->name == t->name) {
      existing = std::move(t);
      return;
    }
  types_.push_back(std::move(t));
}

const TypeInfo* TypeRegistry::find(std::string_view name) const {
  for (const auto& t : types_)
    if (t->name == name) return t.get();
  return nullptr;
}

}  // namespace fl
