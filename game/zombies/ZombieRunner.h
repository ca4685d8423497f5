#pragma once
// What both zombie kinds share: the run down the slope along the own left
// axis, the bounce between the playfield's side edges, the speed boost's
// bookkeeping, letting go of the character and the green burst of a removal.
// JombieMove and zombie02Move derive from it and add their differences (the
// trail and body zone of the first kind, how each boosts, its animation
// states).
//
// Contract:
//  - The derived activation calls beginRun(): "MonsterMove" starts (its first
//    step runs at once, against the margin of the copy's last life), the edge
//    margin is measured, the notice zone goes on and the catch zone off.
//  - The playfield bound is GameManager::setpoint, read once per copy in its
//    first start step, so the very first activation still moves against a
//    bound of 0.
//  - Stop, Move, JombieOnSE and MoveSet are called by the zombie's
//    animations; SwitchVec also by the trees its body zone touches.
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"

namespace fl::game {

class ZombieRunner : public fl::Behaviour {
 public:
  fl::ObjectRef touch01;  ///< notice zone
  fl::ObjectRef touch02;  ///< catch zone
  fl::ObjectRef point;    ///< explosion anchor
  fl::ObjectRef posinfo;  ///< edge-margin marker
  int monvec = 0;         ///< 1 while the Y rotation is 0 (towards -x), 0 while it is 180
  float sp = 0;           ///< speed in world units per second
  int zon = 0;            ///< activations of this copy

  void start() override;

  /// Reverses the heading: Y rotation 0 <-> 180 with the Z angle kept (any
  /// other Y is left alone), and a heading of 0 or 1 toggles.
  void SwitchVec();
  /// Back to the speed saved by the last boost, and every routine ends.
  void Stop();
  /// Starts "MonsterMove".
  void Move();
  /// Plays the eating sound.
  void JombieOnSE();
  /// One sideways step: right after a 2 in `setmove`, left after a 1 (which
  /// every activation sets), none otherwise.
  void MoveSet();
  /// Lets go of the character: detached where it is, the kind's release
  /// state plays; the run stays stopped until that state moves it on.
  virtual void StopEat() = 0;

  /// The catch: the zombie jumps on `skier` (the object owning the
  /// character's collider) when both head the same way and nothing holds it
  /// yet. It takes back its saved speed, stops running and animating, hangs
  /// at the skier's origin with the skier's rotation and plays
  /// `eatingState`; the skier is held at `heldSpeed`, its hold effects show,
  /// the camera zooms in and the drain starts. Traced as "grab" {kind}.
  /// False when nothing happened.
  bool grab(fl::SceneObject& skier, std::string_view eatingState, float heldSpeed, int kind);

  float edgeMargin() const { return setpox; }
  fl::Vec3 bound() const { return limitpos; }
  float savedSpeed() const { return spp; }

 protected:
  /// The fields, operations and routine both kinds give content, under the
  /// same names; each kind's reflect() adds its own.
  template <class T>
  static void reflectRunner(fl::TypeBuilder<T>& t) {
    t.template field<fl::ObjectRef>("touch01", &T::touch01)
        .template field<fl::ObjectRef>("touch02", &T::touch02)
        .template field<fl::ObjectRef>("point", &T::point)
        .template field<fl::ObjectRef>("posinfo", &T::posinfo)
        .template field<int>("monvec", &T::monvec)
        .template field<float>("sp", &T::sp)
        .template field<int>("zon", &T::zon)
        .op("SwitchVec", &T::SwitchVec)
        .op("SpeedUp", &T::SpeedUp)
        .op("Stop", &T::Stop)
        .op("Move", &T::Move)
        .op("StopEat", &T::StopEat)
        .op("DestroySelf", &T::DestroySelf)
        .op("AllStop", &T::AllStop)
        .op("JombieOnSE", &T::JombieOnSE)
        .op("MoveSet", &T::MoveSet)
        .routine("MonsterMove", &T::MonsterMove);
  }

  static void setActive(const fl::ObjectRef& r, bool on) {
    if (r) r->setActive(on);
  }

  /// The activation steps both kinds take; see the contract above.
  void beginRun();
  /// Saves the speed for Stop, runs at `speed` and growls.
  void boost(float speed);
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
  fl::Routine MonsterMove();
  /// One frame of running, then the edge it crossed puts it back and turns
  /// it; the right edge is tested with the heading the left one may just have
  /// changed.
  void MoveDown();
  /// |x of the root - x of posinfo|, world.
  void Countsetpox();

  fl::Vec3 limitpos;
  float setpox = 0;
  int setmove = 0;
  float spp = 0;  // speed saved by the last boost
};

}  // namespace fl::game
