#pragma once
// The second zombie kind: placed by the stage content (tag "zombie002"),
// with a speed boost of `jumpSpeed`, no trail and no body zone. It runs and
// bounces like JombieMove, but its heading flag is never read from the
// rotation: it keeps the content's value (or the one of its last life).
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"

namespace fl {
template <class T>
class TypeBuilder;
}  // namespace fl

namespace fl::game {

class zombie02Move : public fl::Behaviour {
 public:
  static void reflect(fl::TypeBuilder<zombie02Move>& t);

  fl::ObjectRef touch01;  ///< notice zone
  fl::ObjectRef touch02;  ///< catch zone
  fl::ObjectRef point;    ///< explosion anchor
  fl::ObjectRef posinfo;  ///< edge-margin marker
  int monvec = 0;         ///< 1 while the Y rotation is 0 (towards -x), 0 while it is 180

 private:
  fl::Vec3 limitpos;
  float setpox = 0;
  int setmove = 0;

 public:
  float sp = 0;         ///< speed in world units per second (content)
  float jumpSpeed = 0;  ///< what SpeedUp adds (content)

 private:
  float spp = 0;

 public:
  int zon = 0;

  void onEnable() override;
  void start() override;

  void SwitchVec();
  /// Adds `jumpSpeed`; the speed before is saved for Stop; growls.
  void SpeedUp();
  void Stop();
  void Move();
  void StopEat();
  void DestroySelf();
  void AllStop();
  void JombieOnSE();
  void MoveSet();

  float edgeMargin() const { return setpox; }
  fl::Vec3 bound() const { return limitpos; }
  float savedSpeed() const { return spp; }

 private:
  fl::Routine MonsterMove();
  void MoveDown();
  void Countsetpox();
};

}  // namespace fl::game
