#pragma once
// The engine: owns every scene object and the subsystems, and runs the frame.
//
// One frame, Engine::step(realDt), always in this order:
//   1. time        the real frame time is capped at Time::kMaxFrame, then scaled;
//                  then the frame-start hook, when one is set (answers that
//                  outside services queued for the game's thread)
//   2. input       queued presses, taps and the back key are delivered (Input)
//   3. start       start() of components activated since the last frame
//   4. update      update() of every active component, in the order they were
//                  enabled; components enabled during this pass wait a frame
//   5. routines    routines waiting for a frame, and waits in seconds that are over
//   6. animation   start() of components activated since step 3, then animators
//                  advance; their events call operations
//   7. contacts    start() of components activated since, then the trigger
//                  overlaps that began are delivered (TriggerWorld)
//   8. end of frame  routines waiting for the end of the frame
//   9. scenes      loads and unloads asked for during the frame; deferred
//                  destruction
//  10. draw        the front end's frame hook, when one is set (nothing headless)
//
// There is one engine at a time; Engine::current() reaches it from code that
// has no object at hand (ObjectRef, statics).
#include <cstdint>
#include <functional>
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

class TriggerWorld;
class AnimationSystem;
class SceneManager;
class Settings;
class ContentDB;
class Input;
class UiSystem;
class AudioSystem;
struct ObjectDesc;

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  /// The live engine, or null.
  static Engine* current();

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
  /// Clones an object template into a new top-level object of the active scene.
  SceneObject* instantiate(const ObjectDesc& templ);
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

  // --- frame --------------------------------------------------------------
  /// Runs one frame of `realDt` seconds (see the order above).
  void step(float realDt);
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

  /// Called at the end of every frame (drawing, snapshots).
  void setFrameHook(std::function<void()> hook) { frameHook_ = std::move(hook); }
  /// Called at the start of every frame, once the frame's time is set and
  /// before input: what it does is seen by the whole frame, as input is.
  void setFrameStartHook(std::function<void()> hook) { frameStartHook_ = std::move(hook); }

  // --- services -------------------------------------------------------------
  Random& random() { return random_; }
  Trace& trace() { return trace_; }
  RoutineScheduler& routines() { return routines_; }
  /// Plain debug message, stamped with the frame, to stderr and the trace.
  void log(std::string_view message);
  /// log() writes only when verbose (the program's --verbose); off by default.
  void setVerbose(bool on) { verbose_ = on; }
  /// Silences the stderr copy of log() (tests).
  void setLogToStderr(bool on) { logToStderr_ = on; }

  TriggerWorld& physics() { return *physics_; }
  AnimationSystem& animation() { return *animation_; }
  SceneManager& scenes() { return *scenes_; }
  Settings& settings() { return *settings_; }
  Input& input() { return *input_; }
  UiSystem& ui() { return *ui_; }
  AudioSystem& audio() { return *audio_; }
  /// Content the scenes and templates come from; null until set.
  const ContentDB* content() const { return content_; }
  void setContent(const ContentDB* c) { content_ = c; }

  /// Scene that createObject() and instantiate() put objects in.
  int activeScene() const { return activeScene_; }
  void setActiveScene(int s) { activeScene_ = s; }

 private:
  friend class SceneObject;
  struct Slot {
    std::unique_ptr<SceneObject> object;
    std::uint32_t generation = 1;
  };
  void componentEnabled(Component& c);
  void componentDisabled(Component& c);
  void forgetComponent(Component& c);
  void runStarts();
  void runUpdates();
  void flushDestroys();
  void compactUpdateList();

  std::vector<Slot> slots_;
  std::vector<std::uint32_t> freeSlots_;
  std::size_t liveObjects_ = 0;
  std::vector<Component*> updateList_;
  std::vector<Component*> startQueue_;
  std::vector<ObjectId> pendingDestroy_;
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
  std::function<void()> frameHook_;
  std::function<void()> frameStartHook_;

  std::unique_ptr<TriggerWorld> physics_;
  std::unique_ptr<AnimationSystem> animation_;
  std::unique_ptr<SceneManager> scenes_;
  std::unique_ptr<Settings> settings_;
  std::unique_ptr<Input> input_;
  std::unique_ptr<UiSystem> ui_;
  std::unique_ptr<AudioSystem> audio_;
  const ContentDB* content_ = nullptr;
};

}  // namespace fl
