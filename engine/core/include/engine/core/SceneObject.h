#pragma once
// A scene object: name, tag, active flag, transform, parent and children, and
// the components attached to it. Objects are owned by the World and reached
// through ObjectId handles; a SceneObject* is valid only until the object is
// destroyed (its scene unloads), so anything kept across frames holds an
// ObjectRef instead.
//
// Transform: local position, Euler rotation in degrees (Z, then X, then Y) and
// scale, relative to the parent. World values are derived. Rotation read-back
// is exact whenever no ancestor is rotated, so setting (0, 180, z) reads back
// (0, 180, z) bit for bit. Under rotated ancestors the object keeps the world
// angles it was last given (setEuler, or what it had before a re-parenting
// that keeps the world rotation) and reads them back for as long as its world
// rotation is still the one they made; after that it is decomposed.
#include <cstring>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/ObjectId.h"
#include "engine/core/TypeInfo.h"

namespace fl {

class World;
class Engine;

class SceneObject {
 public:
  SceneObject(World& world, ObjectId id, std::string name, int scene);
  ~SceneObject();
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;

  ObjectId id() const { return id_; }
  World& world() const { return *world_; }
  /// The world as the engine that runs it; see Component::engine().
  Engine& engine() const;
  /// Index of the loaded scene copy the object belongs to (see SceneManager).
  int scene() const { return scene_; }
  void setScene(int s) { scene_ = s; }

  const std::string& name() const { return name_; }
  void setName(std::string n) { name_ = std::move(n); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string t) { tag_ = std::move(t); }
  bool compareTag(std::string_view t) const { return tag_ == t; }

  // --- activation -------------------------------------------------------
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  /// Sets the object's own flag; callbacks of every object whose
  /// activeInHierarchy changes run before this returns (parents first).
  void setActive(bool on);

  // --- hierarchy --------------------------------------------------------
  SceneObject* parent() const;
  const std::vector<ObjectId>& children() const { return children_; }
  SceneObject* child(std::size_t i) const;
  /// Direct or deeper descendant by name (first match, depth-first).
  SceneObject* findChild(std::string_view name) const;
  /// Re-parents; null makes it top-level. With keepWorld the world position,
  /// rotation and scale stay as they were.
  void setParent(SceneObject* newParent, bool keepWorld = true);
  bool isAncestorOf(const SceneObject& other) const;

  // --- transform --------------------------------------------------------
  Vec3 localPosition() const { return localPosition_; }
  void setLocalPosition(Vec3 p) { write(localPosition_, p); }
  Vec3 localEuler() const { return localEuler_; }
  void setLocalEuler(Vec3 e) { write(localEuler_, e); }
  Vec3 localScale() const { return localScale_; }
  void setLocalScale(Vec3 s) { write(localScale_, s); }

  Vec3 position() const;
  void setPosition(Vec3 world);
  /// World rotation as Euler degrees.
  Vec3 euler() const;
  void setEuler(Vec3 worldDegrees);
  /// Product of the local scales up the chain (what the object looks scaled by).
  Vec3 lossyScale() const;
  /// World rotation only (no scale), as a matrix.
  Mat3 worldRotation() const;
  /// Full local-to-world transform.
  Affine localToWorld() const;
  /// Moves by `delta` along the object's own axes as they lie in the world
  /// (so a negative scale up the chain mirrors the step); the distance is in
  /// world units, unaffected by any scale.
  void translate(Vec3 delta);
  /// A direction of the object's own frame in world space (rotation only).
  Vec3 transformDirection(Vec3 local) const { return worldRotation() * local; }

  // --- components -------------------------------------------------------
  /// Adds a component; its awake() and onEnable() run now if the object is
  /// active. Registered types get their TypeInfo, so operations and routines
  /// by name work on components added by code too.
  template <class T, class... Args>
  T& addComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    attach(std::move(c), TypeOf<T>::info);
    return ref;
  }
  /// Attaches an already made component (content loading uses this).
  Component& attach(std::unique_ptr<Component> c, const TypeInfo* type = nullptr);

  template <class T>
  T* getComponent() const {
    // Most lookups name a registered concrete type (a renderer from an
    // animation track every frame): a pointer compare finds those without
    // the cost of a dynamic_cast per component.
    if constexpr (std::is_final_v<T>) {
      if (const TypeInfo* want = TypeOf<T>::info) {
        for (const auto& c : components_)
          if (c->type() == want) return static_cast<T*>(c.get());
      }
    }
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  /// This object or its descendants, depth-first, active or not.
  template <class T>
  T* getComponentInChildren() const {
    if (auto* t = getComponent<T>()) return t;
    for (std::size_t i = 0; i < children_.size(); ++i)
      if (auto* c = child(i))
        if (auto* t = c->template getComponentInChildren<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

 private:
  friend class World;
  /// Every transform write ends here. Objects with nothing tracked below them
  /// (most of the scene) pay one branch; the others are queued in the world
  /// for the trigger world's next step, so colliders that stay still are
  /// never looked at (World::track).
  // A write that leaves the value as it was, bit for bit, moves nothing: an
  // object its behaviour sets where it already stands, every frame, costs
  // the trigger world nothing however long the game keeps it.
  void write(Vec3& field, Vec3 v) {
    if (std::memcmp(&field, &v, sizeof v) == 0) return;
    field = v;
    moved();
  }
  void moved() {
    if (tracked_ != 0 && !moveQueued_) queueMove();
  }
  void queueMove();
  /// Adds `n` (maybe negative) to the tracked count of this object and its
  /// ancestors.
  void countTracked(int n);
  /// Mat3::fromEuler(localEuler_), remade only when the angles change.
  const Mat3& localRotation() const;
  /// Remembers `world` as the angles of the current world rotation.
  void keepEuler(Vec3 world);
  void refreshActive();
  void removeChild(ObjectId c);

  World* world_;
  ObjectId id_;
  int scene_;
  std::string name_;
  std::string tag_ = "Untagged";
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool awoken_ = false;
  bool destroying_ = false;
  ObjectId parent_;
  std::vector<ObjectId> children_;
  Vec3 localPosition_;
  Vec3 localEuler_;
  Vec3 localScale_{1, 1, 1};
  // Most objects move every frame and turn rarely, so the rotation matrix is
  // kept with the exact angles (bits) it was made from; this costs the trig
  // only on a turn. The engine is single-threaded, hence the mutable cache.
  mutable Vec3 rotationEuler_;
  mutable Mat3 rotation_;
  mutable bool rotationValid_ = false;
  // The world angles last given and the world rotation they produced; euler()
  // answers with them while the rotation is unchanged, since decomposing a
  // product of float matrices never gives back 7.3 exactly.
  Vec3 keptEuler_;
  Mat3 keptRotation_;
  bool hasKeptEuler_ = false;
  std::vector<std::unique_ptr<Component>> components_;
  // Marks on this object and its descendants (colliders in the trigger
  // world), kept by World::track as they come and go and by setParent() as
  // subtrees move.
  int tracked_ = 0;
  bool moveQueued_ = false;  // the world holds it for the next taker
};

/// A reference to a scene object that survives the object: get() is null once
/// the object is gone.
class ObjectRef {
 public:
  ObjectRef() = default;
  ObjectRef(const SceneObject* o) : id_(o ? o->id() : ObjectId{}) {}  // NOLINT: implicit by design
  explicit ObjectRef(ObjectId id) : id_(id) {}

  SceneObject* get() const;
  SceneObject* operator->() const { return get(); }
  SceneObject& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  ObjectId id() const { return id_; }
  friend bool operator==(const ObjectRef& a, const ObjectRef& b) { return a.id_ == b.id_; }

 private:
  ObjectId id_;
};

}  // namespace fl
