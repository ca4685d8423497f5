#pragma once
// Base of everything attached to a scene object: the engine's built-in
// components (colliders, animators, renderers, labels, ...) and the game's
// behaviours. The owning SceneObject holds components by unique_ptr; a
// component never outlives its object.
//
// Callbacks, all on the main thread:
//  - awake():      once per object, at its first activation in the hierarchy,
//                  before any other callback of any component of that object.
//  - onEnable():   every time the object becomes active in the hierarchy.
//  - start():      once, after the first activation, before the first update().
//  - update():     once per frame while active (the frame order is in
//                  engine/runtime/Engine.h).
//  - onTriggerEnter(other): the start of an overlap of one of this object's
//                  colliders with `other`.
//  - onDisable():  every time the object stops being active in the hierarchy,
//                  after which all its timed routines are ended.
//  - onDestroy():  when the object is destroyed (its scene unloads).
#include <string_view>

namespace fl {

class World;
class Engine;
class SceneObject;
class Collider;
struct TypeInfo;

class Component {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  SceneObject& object() const { return *object_; }
  /// The world the object lives in: objects, time, trace, services.
  World& world() const;
  /// The same world as the engine that runs it. Defined by the runtime
  /// (engine/runtime/Engine.h), which the game's code includes; the engine's
  /// own modules sit below it and use world().
  Engine& engine() const;
  /// The registered type of this component; null for components added by code
  /// without registration.
  const TypeInfo* type() const { return type_; }

  virtual void awake() {}
  virtual void onEnable() {}
  virtual void start() {}
  /// The base does nothing and tells the engine so: a component whose class
  /// doesn't override update() leaves the update list after its first frame,
  /// so colliders, renderers and quiet behaviours cost no call per frame.
  /// Overrides never call it.
  virtual void update() { updates_ = false; }
  virtual void onTriggerEnter(Collider& /*other*/) {}
  virtual void onDisable() {}
  virtual void onDestroy() {}

 private:
  friend class SceneObject;
  friend class World;
  SceneObject* object_ = nullptr;
  const TypeInfo* type_ = nullptr;
  bool awoken_ = false;
  bool started_ = false;
  bool queuedForStart_ = false;
  bool enabled_ = false;  // between onEnable and onDisable
  bool listed_ = false;   // present in the world's update list
  bool updates_ = true;   // cleared by the base update(): nothing to call
};

}  // namespace fl
