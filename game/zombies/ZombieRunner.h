#pragma once
// What both zombie kinds share: the run down the slope along the own left
// axis, the bounce between the playfield's side edges, the speed boost's
// bookkeeping, letting go of the character and the green burst of a removal.
// CommonZombie and JumpingZombie derive from it and add their differences (the
// trail and body zone of the first kind, how each boosts, its animation
// states).
//
// Contract:
//  - The derived activation calls beginRun(): "MonsterMove" starts (its first
//    step runs at once, against the margin of the copy's last life), the edge
//    margin is measured, the notice zone goes on and the catch zone off.
//  - The playfield bound is the run's spawnAnchor, read once per copy in its
//    first start step, so the very first activation still moves against a
//    bound of 0.
//  - Stop, Move, PlayGrabSound and MoveSet are called by the zombie's
//    animations; reverse() also by the trees its body zone touches.
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"

namespace fl::game {

class ZombieRunner : public fl::Behaviour {
 public:
  fl::ObjectRef noticeZone;    ///< notice zone
  fl::ObjectRef catchZone;     ///< catch zone
  fl::ObjectRef point;         ///< explosion anchor
  fl::ObjectRef marginMarker;  ///< edge-margin marker
  int headingLeft = 0;         ///< 1 while the Y rotation is 0 (towards -x), 0 while it is 180
  float speed = 0;             ///< speed in world units per second
  int activations = 0;         ///< activations of this copy

  void start() override;

  /// Reverses the heading: Y rotation 0 <-> 180 with the Z angle kept (any
  /// other Y is left alone), and a heading of 0 or 1 toggles.
  void reverse();
  /// Back to the speed saved by the last boost, and every routine ends.
  void Stop();
  /// Starts "MonsterMove".
  void Move();
  /// Plays the eating sound.
  void PlayGrabSound();
  /// One sideways step: right after a 2 in `sideStep`, left after a 1 (which
  /// every activation sets), none otherwise.
  void MoveSet();
  /// Lets go of the character: detached where it is, the kind's release
  /// state plays; the run stays stopped until that state moves it on.
  virtual void endHold() = 0;

  /// The catch: the zombie jumps on `skier` (the object owning the
  /// character's collider) when both head the same way and nothing holds it
  /// yet. It takes back its saved speed, stops running and animating, hangs
  /// at the skier's origin with the skier's rotation and plays
  /// `eatingState`; the skier is held at `heldSpeed`, its hold effects show,
  /// the camera zooms in and the drain starts. Traced as "grab" {kind}.
  /// False when nothing happened.
  bool grab(fl::SceneObject& skier, std::string_view eatingState, float heldSpeed, int kind);

  float edgeMargin() const { return margin; }
  fl::Vec3 bound() const { return limit; }
  float savedSpeed() const { return speedBeforeBoost; }

 protected:
  /// The fields, operations and routine both kinds give content, under the
  /// same names; each kind's reflect() adds its own.
  template <class T>
  static void reflectRunner(fl::TypeBuilder<T>& t) {
    t.template field<fl::ObjectRef>("touch01", &T::noticeZone)
        .template field<fl::ObjectRef>("touch02", &T::catchZone)
        .template field<fl::ObjectRef>("point", &T::point)
        .template field<fl::ObjectRef>("posinfo", &T::marginMarker)
        .template field<int>("monvec", &T::headingLeft)
        .template field<float>("sp", &T::speed)
        .template field<int>("zon", &T::activations)
        .op("SwitchVec", &T::reverse)
        .op("SpeedUp", &T::SpeedUp)
        .op("Stop", &T::Stop)
        .op("Move", &T::Move)
        .op("StopEat", &T::endHold)
        .op("DestroySelf", &T::DestroySelf)
        .op("AllStop", &T::AllStop)
        .op("JombieOnSE", &T::PlayGrabSound)
        .op("MoveSet", &T::MoveSet)
        .routine("MonsterMove", &T::Descend);
  }

  static void setActive(const fl::ObjectRef& r, bool on) {
    if (r) r->setActive(on);
  }

  /// The activation steps both kinds take; see the contract above.
  void beginRun();
  /// Saves the speed for Stop, runs at `to` and growls.
  void boost(float to);
  /// Lets go of the character: detaches, keeping the world placement, and
  /// plays `releaseState`.
  void letGo(std::string_view releaseState);
  /// Frees the character when this zombie holds it (its animator is in
  /// `eatingState` and it hangs under the character), bursts the pooled
  /// explosion effect green at `point`, and goes back to the pool.
  void destroySelf(std::string_view eatingState);
  /// Freezes the zombie where it is: animator off, every routine ended,
  /// notice and catch zones off.
  void freeze();

 private:
  fl::Routine Descend();
  /// One frame of running, then the edge it crossed puts it back and turns
  /// it; the right edge is tested with the heading the left one may just have
  /// changed.
  void MoveDown();
  /// |x of the root - x of marginMarker|, world.
  void measureMargin();

  fl::Vec3 limit;
  float margin = 0;
  int sideStep = 0;
  float speedBeforeBoost = 0;  // speed saved by the last boost
};

}  // namespace fl::game
