#pragma once
// The sleigh: the stage's delivery target, placed by the run controller once
// the gift goal is met (MakeHouses).
//
// Contract:
//  - Activation makes it waiting (`c` 0). The first touch by the skier
//    ("ch", "chsmall" or "chbig") plays the sleigh sound, a "hutFX" effect
//    at the sleigh and its "sleighOn" state, writes RunState::StageCleared and
//    the run's gifts 0; later touches change nothing until the sleigh is
//    activated again.
//  - "topland" switches it off, reached or not.
//  - Sky() (called by the sleigh's own animation) starts "Fly": from where
//    the sleigh is to where `target` is, both taken at the start, over
//    moveTime seconds of game time eased by `curve` (not clamped). The
//    sleigh switches off on the frame it is within 0.00001 of the end; a
//    curve that ends short leaves it where the curve stops.
//  - The skier who reached it rides along: it is drawn into the seat
//    ("Board", kBoardTime), then carried through the flight, its collider and
//    trail off so nothing on the slope touches it on the way. Switching the
//    sleigh off lets go of it and gives its collider back.
#include "engine/anim/AnimationCurve.h"
#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"

namespace fl {
template <class T>
class TypeBuilder;
}

namespace fl::game {

class Sleigh : public Behaviour {
 public:
  static void reflect(TypeBuilder<Sleigh>& t);

  ObjectRef target;  ///< where the flight ends
  float moveTime = 1.0f;
  AnimationCurve curve = AnimationCurve::linear(0, 0, 1, 1);

  /// How long the skier takes to slide into the seat, in seconds.
  static constexpr float kBoardTime = 0.3f;

  void onEnable() override;
  void onDisable() override;
  void onTriggerEnter(Collider& other) override;
  void Sky();

  /// The skier has reached this sleigh since its activation.
  bool reached() const { return c != 0; }
  /// The skier riding in it, or null.
  SceneObject* rider() const { return rider_.get(); }
  /// Where a rider sits, in world coordinates.
  Vec3 seat() const;

 private:
  Routine Fly();
  Routine Board();
  void takeAboard(SceneObject& skier);
  void letGo();

  int c = 0;
  ObjectRef rider_;
};

}  // namespace fl::game
