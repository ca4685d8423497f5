#pragma once
// Declares, in one place per class, what content and scenes may touch:
//
//   void Skier::reflect(fl::TypeBuilder<Skier>& t) {
//     t.field("sp", &Skier::speed)
//      .field("cam", &Skier::cam).required()
//      .op("TouchSwitch", &Skier::tap)
//      .routine("MonsterMove", &Skier::Descend);
//   }
//   ...
//   fl::registerType<Skier>("chMove");
//
// Field types are read by FieldCodec<M> (engine/core/FieldCodec.h), which
// knows ints, floats, bools, strings, vectors, colours, object references,
// templates, sprites, sounds, curves, animator controllers and lists of those.
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/core/Behaviour.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/TypeInfo.h"

namespace fl {

/// A range's end as content would write it: 10000, not 10000.0.
inline std::string rangeBound(double v) {
  if (v > -1e15 && v < 1e15 && v == static_cast<double>(static_cast<long long>(v)))
    return std::to_string(static_cast<long long>(v));
  return nlohmann::json(v).dump();
}

/// Bounds the numbers a field reads (a number, or each number of a list such
/// as [x, y]) to [lo, hi]; a value outside is a content error naming it.
inline void limitToRange(FieldInfo& f, double lo, double hi) {
  auto inner = std::move(f.read);
  f.read = [inner = std::move(inner), lo, hi](Component& c, const nlohmann::json& j,
                                              FieldReader& r) {
    const auto check = [&](const nlohmann::json& e) {
      if (e.is_number() && !(e.get<double>() >= lo && e.get<double>() <= hi))
        r.fail("expected a value from " + rangeBound(lo) + " to " + rangeBound(hi) + ", got " +
               e.dump());
    };
    if (j.is_array())
      for (const auto& e : j) check(e);
    else
      check(j);
    inner(c, j, r);
  };
}

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  template <class M>
  TypeBuilder& field(const char* name, M T::*member) {
    info_.fields.push_back(
        FieldInfo{name, std::string(FieldCodec<M>::typeName()),
                  [member](Component& c, const nlohmann::json& j, FieldReader& r) {
                    FieldCodec<M>::read(j, static_cast<T&>(c).*member, r);
                  }});
    return *this;
  }

  /// Marks the field declared just before as one content must set; a
  /// component description without it fails the content check.
  TypeBuilder& required() {
    if (info_.fields.empty())
      throw std::logic_error(info_.name + ": required() must follow a field()");
    info_.fields.back().required = true;
    return *this;
  }

  /// Bounds the numbers of the field declared just before (a number, or each
  /// number of a list such as [x, y]) to [lo, hi]; a value outside is a
  /// content error naming the field.
  TypeBuilder& range(double lo, double hi) {
    if (info_.fields.empty())
      throw std::logic_error(info_.name + ": range() must follow a field()");
    limitToRange(info_.fields.back(), lo, hi);
    return *this;
  }

  /// Checks the value of the field declared just before with `ok`; a value it
  /// refuses is a content error "expected `what`".
  TypeBuilder& satisfies(std::function<bool(const nlohmann::json&)> ok, std::string what) {
    if (info_.fields.empty())
      throw std::logic_error(info_.name + ": satisfies() must follow a field()");
    FieldInfo& f = info_.fields.back();
    auto inner = std::move(f.read);
    f.read = [inner = std::move(inner), ok = std::move(ok), what = std::move(what)](
                 Component& c, const nlohmann::json& j, FieldReader& r) {
      if (!ok(j)) r.fail("expected " + what + ", got " + j.dump());
      inner(c, j, r);
    };
    return *this;
  }

  TypeBuilder& op(const char* name, void (T::*fn)()) {
    return add(name, ArgKind::None,
               [fn](Component& c, const OpArg&) { (static_cast<T&>(c).*fn)(); });
  }
  TypeBuilder& op(const char* name, void (T::*fn)(int)) {
    return add(name, ArgKind::Int,
               [fn](Component& c, const OpArg& a) { (static_cast<T&>(c).*fn)(std::get<int>(a)); });
  }
  TypeBuilder& op(const char* name, void (T::*fn)(float)) {
    return add(name, ArgKind::Float, [fn](Component& c, const OpArg& a) {
      (static_cast<T&>(c).*fn)(std::get<float>(a));
    });
  }
  TypeBuilder& op(const char* name, void (T::*fn)(bool)) {
    return add(name, ArgKind::Bool,
               [fn](Component& c, const OpArg& a) { (static_cast<T&>(c).*fn)(std::get<bool>(a)); });
  }
  TypeBuilder& op(const char* name, void (T::*fn)(const std::string&)) {
    return add(name, ArgKind::String, [fn](Component& c, const OpArg& a) {
      (static_cast<T&>(c).*fn)(std::get<std::string>(a));
    });
  }
  TypeBuilder& op(const char* name, void (T::*fn)(std::string)) {
    return add(name, ArgKind::String, [fn](Component& c, const OpArg& a) {
      (static_cast<T&>(c).*fn)(std::get<std::string>(a));
    });
  }

  TypeBuilder& routine(const char* name, Routine (T::*fn)()) {
    info_.routines.push_back(
        RoutineInfo{name, [fn](Behaviour& b) { return (static_cast<T&>(b).*fn)(); }});
    return *this;
  }

 private:
  TypeBuilder& add(const char* name, ArgKind k, std::function<void(Component&, const OpArg&)> f) {
    info_.ops.push_back(OpInfo{name, k, std::move(f)});
    return *this;
  }
  TypeInfo& info_;
};

/// Registers T (which has `static void reflect(TypeBuilder<T>&)`) under `name`.
template <class T>
const TypeInfo& registerType(const char* name) {
  auto info = std::make_unique<TypeInfo>();
  info->name = name;
  info->create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
  TypeBuilder<T> b(*info);
  T::reflect(b);
  const TypeInfo& ref = *info;
  TypeOf<T>::info = &ref;
  TypeRegistry::global().add(std::move(info));
  return ref;
}

}  // namespace fl
