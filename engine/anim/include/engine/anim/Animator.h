#pragma once
// Plays an AnimatorController on its object: one state at a time (the base
// layer), its clip posing the object and its children, its events calling
// operations on the object's components. Advanced by the AnimationSystem in
// the animation phase of each frame (Engine.h).
//
// Contract:
//  - Activation (re)starts the default state from its start, as does
//    setEnabled(true) after setEnabled(false).
//  - The first time the object wakes, the animator records the current value
//    of every property its controller animates; rebind() puts them back.
//  - play() and friends take effect at once for state and time; the pose is
//    written in the next animation step (or right after the event that called
//    them). A property no state animates any more keeps its last value,
//    unless the controller has "writeDefaults": then each pose puts what its
//    clip leaves alone back to the recorded value (AnimatorController.h).
//  - Disabled or stopped: the pose stays as it is and no events fire. With
//    "writeDefaults", disabling the animator or deactivating its object puts
//    every recorded value back first (stop() still freezes the pose).
//
// Content fields: "controller" (a file of content/anim/ by name), "enabled"
// (default true), "unscaledTime" (default false: plays on real time, so a
// panel can animate while the game is paused at time scale 0).
// Scene operations: "Play" (string), "Stop", "Rebind", "SetEnabled" (bool).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"
#include "engine/core/ObjectId.h"
#include "engine/core/TypeBuilder.h"

namespace fl {

class Animator final : public Component {
 public:
  static void reflect(TypeBuilder<Animator>& t);

  /// Starts `state` from its beginning (also when it is the current one).
  /// An unknown name logs and changes nothing.
  void play(std::string_view state);
  /// Name of the state playing on the base layer; empty without a controller.
  const std::string& currentState() const;
  /// Seconds into the current state's clip.
  float stateTime() const { return time_; }
  /// False after stop() until play(), activation or rebind().
  bool isPlaying() const { return playing_; }

  void setEnabled(bool on);
  bool enabled() const { return on_; }
  /// Back to the recorded initial pose and the default state's start; child
  /// paths are looked up again, so a re-built hierarchy is picked up.
  void rebind();
  /// Freezes on the current pose; no events fire until play().
  void stop();
  bool unscaledTime() const { return unscaledTime_; }
  void setUnscaledTime(bool on) { unscaledTime_ = on; }

  /// Replaces the controller (code-built animators, tests). When the object
  /// is active the default state starts over.
  void setController(std::shared_ptr<const AnimatorController> c);
  const AnimatorController* controller() const { return controller_.controller.get(); }

  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  friend class AnimationSystem;
  struct Binding {
    ObjectId target;
    const AnimProperty* property = nullptr;
    bool captured = false;  // `initial` holds the value at first wake
    AnimValue initial;      // text lives in initialText
    std::string initialText;
  };

  void playOp(const std::string& state) { play(state); }
  void enterState(int state);
  void bind(bool capture);
  /// Advances by `dt` seconds of the clock this animator runs on.
  void advance(float dt);
  /// Fires events of the current pass up to clip time `t`; false when a
  /// handler changed this animator or its object (stop processing it).
  bool fireEventsUpTo(float t, std::uint32_t generation);
  void applyPose();
  /// Puts the values recorded at first wake back on every channel `posed`
  /// doesn't animate (all of them when null). False when a restored value
  /// ran a callback that changed this animator (stop there).
  bool restoreRecorded(const AnimClip* posed);
  bool live(std::uint32_t generation) const;

  ControllerRef controller_;
  bool on_ = true;
  bool unscaledTime_ = false;
  bool playing_ = true;
  bool finished_ = false;  // a hold state that reached its end
  bool woke_ = false;
  bool captured_ = false;
  int state_ = -1;
  float time_ = 0;
  std::size_t cursor_ = 0;         // next event of the current pass
  std::uint32_t generation_ = 0;   // bumped by anything that restarts or stops
  int listIndex_ = -1;             // slot in AnimationSystem
  std::vector<Binding> bindings_;  // one per controller channel
};

}  // namespace fl
