#pragma once
// The common zombie: a pooled copy of the "box" template that runs down the
// slope on a diagonal and bounces between the playfield's side edges.
//
// Contract:
//  - The spawner places and rotates an inactive copy, sets `sp` and activates
//    it; activation reads the heading from the Y rotation, starts
//    "MonsterMove" (its first step runs at once), measures the edge margin,
//    sets the zones and plays the idle state.
//  - The playfield bound is GameManager::setpoint, read once per copy in its
//    first start step, so the very first activation still moves against a
//    bound of 0.
//  - SpeedUp, Stop, Move, Trailon, JombieOnSE and MoveSet are called by the
//    zombie's animations; StopEat by the character letting go; DestroySelf,
//    AllStop and Delself by the contact zones.
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"

namespace fl {
template <class T>
class TypeBuilder;
}  // namespace fl

namespace fl::game {

class JombieMove : public fl::Behaviour {
 public:
  static void reflect(fl::TypeBuilder<JombieMove>& t);

  fl::ObjectRef trail;    ///< carries the trail renderer
  fl::ObjectRef touch01;  ///< notice zone
  fl::ObjectRef touch02;  ///< catch zone
  fl::ObjectRef touch03;  ///< body zone
  fl::ObjectRef point;    ///< explosion anchor
  fl::ObjectRef posinfo;  ///< edge-margin marker
  int monvec = 0;         ///< 1 while the Y rotation is 0 (towards -x), 0 while it is 180

 private:
  fl::Vec3 limitpos;
  float setpox = 0;
  int setmove = 0;

 public:
  float sp = 0;  ///< speed in world units per second; the spawner writes it

 private:
  float spp = 0;  // speed saved by SpeedUp

 public:
  int zon = 0;  ///< activations of this copy

  void onEnable() override;
  void start() override;

  /// Reverses the heading: Y rotation 0 <-> 180 with the Z angle kept.
  void SwitchVec();
  /// Half as fast again; the speed before is saved for Stop; growls.
  void SpeedUp();
  /// Back to the saved speed, and every routine of the zombie ends.
  void Stop();
  /// Starts "MonsterMove".
  void Move();
  /// Lets go of the character: detaches, plays the release state.
  void StopEat();
  /// Frees a holding character, bursts green at `point`, deactivates.
  void DestroySelf();
  /// Freezes the zombie where it is, zones and trail off.
  void AllStop();
  /// Removes the zombie without a burst.
  void Delself();
  /// Shows the trail.
  void Trailon();
  /// Plays the eating sound.
  void JombieOnSE();
  /// One sideways step chosen by `setmove`.
  void MoveSet();

  float edgeMargin() const { return setpox; }
  fl::Vec3 bound() const { return limitpos; }
  float savedSpeed() const { return spp; }

 private:
  fl::Routine MonsterMove();
  void MoveDown();
  void CheckVector();
  void Countsetpox();
};

}  // namespace fl::game
