#pragma once
// A heart on the course. When the skier picks it up (the character's contact
// calls Boom), it draws one of five bonuses, never the kind of the heart
// before (the run's lastHeart, kept for the scene's life), shows its effect and
// switches off; the character then reads `item` for its own share:
//   1  refill: a "heartFx" sparkle (the character fills its bar)
//   2  shock wave: a "shockwave" ring whose collider bursts every first-kind
//      zombie it reaches
//   3  snowball: a cyan "fx" burst and a big snowball ("sball") dropped from
//      above the view
//   4  grow: a magenta "fx" burst (the character grows)
//   5  shrink: a yellow "fx" burst (the character shrinks)
// Each pick-up is traced as {"event":"heart","item":N}. An empty pool leaves
// out the effect or the ball; the sounds still play and the heart still goes.
// "hut" and "topland" switch the heart off untouched.
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace fl {
template <class T>
class TypeBuilder;
}

namespace fl::game {

class Heart : public Behaviour {
 public:
  static void reflect(TypeBuilder<Heart>& t);

  static constexpr int kRefill = 1;
  static constexpr int kShockWave = 2;
  static constexpr int kSnowball = 3;
  static constexpr int kGrow = 4;
  static constexpr int kShrink = 5;

  /// The kind drawn at the last pick-up, 1..5.
  int item = 0;

  void onTriggerEnter(Collider& other) override;
  void Boom();

  /// Where the last kind-3 ball was dropped from: the view's spawn anchor.
  Vec3 dropAnchor() const { return snowpo; }

 private:
  void RandomCheck();
  /// A pooled effect by tag at the heart, tinted when `tint` is given.
  SceneObject* effect(const char* tag, const Color* tint = nullptr);
  /// A pooled small ball dropped from above the view, left of the anchor.
  void dropSnowball();

  Vec3 snowpo{};
};

}  // namespace fl::game
