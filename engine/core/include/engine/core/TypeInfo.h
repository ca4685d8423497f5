#pragma once
// What the engine knows about a component class: how to make one, which fields
// content may set, which operations scenes may call (buttons, animation
// events), and which timed routines may be started by name. Filled once per
// class by TypeBuilder (engine/core/TypeBuilder.h) and kept in the
// TypeRegistry for the life of the process.
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/Routine.h"

namespace fl {

class Component;
class Behaviour;
class FieldReader;

/// Argument of a scene-bound operation.
using OpArg = std::variant<std::monostate, int, float, bool, std::string>;
enum class ArgKind { None, Int, Float, Bool, String };

/// Name of an argument kind as content writes it ("none", "int", ...).
std::string_view argKindName(ArgKind k);

struct FieldInfo {
  std::string name;
  std::string typeName;  ///< for error messages: "int", "object", "sprite", ...
  /// Reads the JSON value into the field; throws ContentError on a bad value.
  std::function<void(Component&, const nlohmann::json&, FieldReader&)> read;
  /// Content must give it a value: the behaviour can't do its job without it,
  /// even where the code steps around a missing one rather than crash.
  bool required = false;
};

struct OpInfo {
  std::string name;
  ArgKind arg = ArgKind::None;
  std::function<void(Component&, const OpArg&)> call;
};

struct RoutineInfo {
  std::string name;
  std::function<Routine(Behaviour&)> make;
};

struct TypeInfo {
  std::string name;
  std::function<std::unique_ptr<Component>()> create;
  std::vector<FieldInfo> fields;
  std::vector<OpInfo> ops;
  std::vector<RoutineInfo> routines;

  const FieldInfo* field(std::string_view n) const;
  const OpInfo* op(std::string_view n) const;
  const RoutineInfo* routine(std::string_view n) const;
};

/// The registered TypeInfo of a C++ class, once registerType<T>() has run.
template <class T>
struct TypeOf {
  static inline const TypeInfo* info = nullptr;
};

/// Converts an argument to the kind an operation takes; false when it can't
/// (a string where an int is wanted). Numbers convert between int and float.
/// An argument given to a no-argument operation is dropped: calls made at run
/// time stay lenient, while content asking for one is refused at load.
bool coerceArg(const OpArg& in, ArgKind want, OpArg& out);

/// Every component type by name. Engine components register themselves in
/// registerEngineTypes(); the game adds its behaviours at start-up.
class TypeRegistry {
 public:
  static TypeRegistry& global();

  void add(std::unique_ptr<TypeInfo> t);
  const TypeInfo* find(std::string_view name) const;
  const std::vector<std::unique_ptr<TypeInfo>>& all() const { return types_; }

 private:
  std::vector<std::unique_ptr<TypeInfo>> types_;
};

}  // namespace fl
