#pragma once
// The world: every scene object and the lifecycle of its components, and what
// every module shares: the frame clock, the seeded random source, the trace,
// the debug log and the timed routines.
//
// The world runs no frame itself. The engine (engine/runtime/Engine.h) derives
// from it, owns the subsystems (trigger world, animation, scenes, UI, ...),
// registers each here as a service and calls the phases below in the frame
// order it documents. A module reaches another module's system through
// service<T>() and so never needs the engine, which sits above all of them.
//
// There is one world at a time; World::current() reaches it from code that
// has no object at hand (ObjectRef).
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Random.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/core/TypeInfo.h"

namespace fl {

class World {
 public:
  World();
  virtual ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  /// The live world, or null.
  static World* current();

  // --- objects ------------------------------------------------------------
  /// Makes a top-level object (or a child of `parent`) in scene `scene`
  /// (-1: the active scene). Its own flag is on; it is active in the hierarchy
  /// when its parent is.
  SceneObject& createObject(std::string name, SceneObject* parent = nullptr, int scene = -1);
  /// Destroys the object and its descendants at the end of the frame.
  void destroy(SceneObject& o);
  /// Destroys now. Never call from inside a callback of the object itself.
  void destroyImmediate(SceneObject& o);
  SceneObject* resolve(ObjectId id) const;
  /// First active object with that name, in creation order.
  SceneObject* find(std::string_view name) const;
  /// First object of that name, active or not.
  SceneObject* findAny(std::string_view name) const;
  /// First active object with that tag, in creation order.
  SceneObject* findWithTag(std::string_view tag) const;
  /// Every active object with that tag, in creation order, into `out` (cleared).
  void findAllWithTag(std::string_view tag, std::vector<SceneObject*>& out) const;
  std::vector<SceneObject*> findAllWithTag(std::string_view tag) const;
  /// Calls every operation named `op` on the components of `o`; false when
  /// no component has it or the argument doesn't fit.
  bool callOperation(SceneObject& o, std::string_view op, const OpArg& arg = {});
  /// Live objects, in creation order (slots; entries may be null).
  template <class F>
  void forEachObject(F&& f) const {
    for (const auto& s : slots_)
      if (s.object && !s.object->destroying_) f(*s.object);
  }
  std::size_t objectCount() const { return liveObjects_; }

  /// Scene that createObject() (and the engine's instantiate()) put objects in.
  int activeScene() const { return activeScene_; }
  void setActiveScene(int s) { activeScene_ = s; }

  // --- shared by every module -----------------------------------------------
  Time& time() { return time_; }
  const Time& time() const { return time_; }
  /// Sets the game's time scale (below 0 counts as 0). While a hold is on
  /// (holdTime) the scale in effect, time().timeScale, stays 0, and the one
  /// set here comes back when the last hold is released.
  void setTimeScale(float s);
  /// The scale last set, whether or not a hold keeps it off.
  float requestedTimeScale() const { return scale_; }
  /// Stops game time for `owner` (a card shown over the game) until
  /// releaseTime(owner), whatever scale is set meanwhile: two owners that
  /// stop it, a pause and a card, each let go of their own hold only.
  /// Holding twice is one hold.
  void holdTime(const void* owner);
  void releaseTime(const void* owner);
  bool timeHeld() const { return !timeHolds_.empty(); }
  Random& random() { return random_; }
  Trace& trace() { return trace_; }
  RoutineScheduler& routines() { return routines_; }
  /// Plain debug message, stamped with the frame, to stderr and the trace.
  void log(std::string_view message);
  /// log() writes only when verbose (the program's --verbose); off by default.
  void setVerbose(bool on) { verbose_ = on; }
  /// Silences the stderr copy of log() (tests).
  void setLogToStderr(bool on) { logToStderr_ = on; }

  // --- services -------------------------------------------------------------
  /// Makes `s` the world's T (null: none). The world never owns a service;
  /// whoever registers one keeps it alive for as long as it is registered.
  /// At most kMaxServices types (std::logic_error beyond).
  template <class T>
  void setService(T* s) {
    putService(&ServiceKey<T>::id, s);
  }
  /// The registered T, or null. Looks through a few entries and allocates
  /// nothing, so components may ask as often as they like.
  template <class T>
  T* service() const {
    const void* key = &ServiceKey<T>::id;
    for (std::size_t i = 0; i < serviceCount_; ++i)
      if (services_[i].key == key) return static_cast<T*>(services_[i].service);
    return nullptr;
  }
  static constexpr std::size_t kMaxServices = 16;

  // --- kept for the whole session ---------------------------------------------
  /// The world's own T, value-initialised on first use and destroyed with the
  /// world. For the little that must outlive every scene load (a notice the
  /// player is given once, the first sign-in to the game services); what a
  /// scene owns is a service its owner registers instead. Allocates on the
  /// first use of each type only.
  template <class T>
  T& session() {
    const void* key = &ServiceKey<T>::id;
    for (const SessionEntry& e : session_)
      if (e.key == key) return *static_cast<T*>(e.value.get());
    session_.push_back({key, SessionValue(new T{}, [](void* v) { delete static_cast<T*>(v); })});
    return *static_cast<T*>(session_.back().value.get());
  }

  // --- tracked transforms -----------------------------------------------------
  // A module that needs to know when some objects move (the trigger world,
  // about the objects its colliders sit on) marks them here. Transform writes
  // on an object with marks at or below it are queued, once each until taken,
  // and the module takes the queue once a step; every other object pays one
  // branch per write. The queue has one taker.
  /// Adds `n` (maybe negative) marks to `o` and its ancestors.
  void track(SceneObject& o, int n) { o.countTracked(n); }
  /// Marks at or below `o`.
  static int trackedBelow(const SceneObject& o) { return o.tracked_; }
  /// Calls `f(o)` for every live object moved since the last call that still
  /// has marks at or below it, in the order they first moved, and empties
  /// the queue.
  template <class F>
  void takeMoved(F&& f) {
    for (const ObjectId id : moved_)
      if (SceneObject* o = resolve(id)) {
        o->moveQueued_ = false;
        if (o->tracked_ > 0) f(*o);
      }
    moved_.clear();
  }
  /// Empties the queue without looking at it (the taker is going away).
  void dropMoved();

 protected:
  // The frame's phases, for the engine's step().
  /// start() of components activated since the last pass.
  void runStarts();
  /// update() of every active component, in the order they were enabled.
  void runUpdates();
  /// Destruction deferred by destroy().
  void flushDestroys();
  void compactUpdateList();
  /// Destroys every object now (shutdown): components unregister from the
  /// services while those still exist.
  void destroyAllObjects();

 private:
  friend class SceneObject;
  struct Slot {
    std::unique_ptr<SceneObject> object;
    std::uint32_t generation = 1;
  };
  template <class T>
  struct ServiceKey {
    static constexpr char id = 0;  // its address is the key
  };
  struct ServiceEntry {
    const void* key = nullptr;
    void* service = nullptr;
  };
  using SessionValue = std::unique_ptr<void, void (*)(void*)>;
  struct SessionEntry {
    const void* key;
    SessionValue value;
  };
  void putService(const void* key, void* s);
  void componentEnabled(Component& c);
  void componentDisabled(Component& c);
  void forgetComponent(Component& c);
  void objectMoved(SceneObject& o) { moved_.push_back(o.id()); }

  // Before the objects, so that it outlives them: a component going at
  // shutdown may still read it.
  std::vector<SessionEntry> session_;
  std::vector<Slot> slots_;
  std::vector<std::uint32_t> freeSlots_;
  std::size_t liveObjects_ = 0;
  std::vector<Component*> updateList_;
  std::vector<Component*> startQueue_;
  std::vector<ObjectId> pendingDestroy_;
  std::vector<ObjectId> moved_;
  bool updateListDirty_ = false;
  bool inUpdatePass_ = false;

  Time time_;
  float scale_ = 1;
  std::vector<const void*> timeHolds_;
  Random random_;
  Trace trace_;
  RoutineScheduler routines_;
  bool logToStderr_ = true;
  bool verbose_ = false;
  int activeScene_ = 0;

  std::array<ServiceEntry, kMaxServices> services_{};
  std::size_t serviceCount_ = 0;
};

}  // namespace fl
