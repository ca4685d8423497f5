#pragma once
// The engine: the world (engine/core/World.h) with every subsystem the game
// uses, and the frame that runs them. It sits above all the engine's modules;
// none of them includes this header. They reach one another through the
// world's services, which the engine registers here.
//
// Engine::step(realDt) caps the real frame time at Time::kMaxFrame; when that,
// scaled, is longer than Time::kMaxSubFrame it is cut into equal frames no
// longer than that, each run as below (input, routines, animations and
// contacts all see each of them), and then the frame hook runs once.
//
// One frame, always in this order:
//   1. time        the frame's share of the capped time, then scaled;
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
// has no object at hand (statics).
#include <functional>
#include <memory>

#include "engine/core/World.h"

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

class Engine : public World {
 public:
  Engine();
  ~Engine() override;
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  /// The live engine, or null.
  static Engine* current();

  /// Clones an object template into a new top-level object of the active scene.
  SceneObject* instantiate(const ObjectDesc& templ);

  // --- frame --------------------------------------------------------------
  /// Runs `realDt` seconds: one frame, or several equal ones for a long
  /// frame (see above).
  void step(float realDt);
  /// How many frames step() cuts `scaledDt` seconds of scaled time into,
  /// each at most `longest`.
  static int subFrames(float scaledDt, float longest = Time::kMaxSubFrame);
  /// The longest frame, in scaled seconds, that step() runs as one
  /// (Time::kMaxSubFrame unless set); 0 runs every step as one frame, which
  /// tests of how a component copes with one long frame use.
  void setLongestFrame(float seconds) { longestFrame_ = seconds; }
  /// Called at the end of every frame (drawing, snapshots).
  void setFrameHook(std::function<void()> hook) { frameHook_ = std::move(hook); }
  /// Called at the start of every frame, once the frame's time is set and
  /// before input: what it does is seen by the whole frame, as input is.
  void setFrameStartHook(std::function<void()> hook) { frameStartHook_ = std::move(hook); }

  // --- subsystems -----------------------------------------------------------
  // Each is also the world's service of its type.
  TriggerWorld& physics() { return *physics_; }
  AnimationSystem& animation() { return *animation_; }
  SceneManager& scenes() { return *scenes_; }
  Settings& settings() { return *settings_; }
  Input& input() { return *input_; }
  UiSystem& ui() { return *ui_; }
  AudioSystem& audio() { return *audio_; }
  /// Content the scenes and templates come from; null until set.
  const ContentDB* content() const;
  void setContent(const ContentDB* c);

 private:
  void runFrame(float dt);
  float longestFrame_ = Time::kMaxSubFrame;
  std::function<void()> frameHook_;
  std::function<void()> frameStartHook_;

  std::unique_ptr<TriggerWorld> physics_;
  std::unique_ptr<AnimationSystem> animation_;
  std::unique_ptr<SceneManager> scenes_;
  std::unique_ptr<Settings> settings_;
  std::unique_ptr<UiSystem> ui_;
  std::unique_ptr<Input> input_;
  std::unique_ptr<AudioSystem> audio_;
};

}  // namespace fl
