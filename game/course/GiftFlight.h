#pragma once
// The copy of a picked-up gift box that flies to the HUD's gift counter: a
// pooled UI element (RectTransform and Image) under the canvas. Its "local
// position" is its anchored position and its size its local scale, in the
// canvas's units, so the flight ends on the counter however the camera has
// moved or zoomed meanwhile.
//
// Contract:
//  - The box sets `box` (its picture, 1..8), places the copy under the
//    canvas, activates it and calls Sky(). Activation shows picture `box`;
//    another value keeps the picture it had.
//  - Sky() aims at the GiftCounter's place and starts "Fly", whose first step
//    runs at once. Each frame t grows by the frame time / moveTime; the
//    position eases by `curve`, the size from S0 to 4 x S0 (x and y) by
//    `scaleCurve`, neither clamped.
//  - Arrival is judged on y alone: above target.y - 0.1. Then the counter's
//    arrivals + 1 (traced as a "gift" event), a "giftanifx" mark at the copy, left
//    under the canvas, and the copy leaves the canvas and switches off,
//    which returns it to the pool. A flight whose curve never brings it up
//    there ends at t >= 1 with the copy still showing where it stopped.
#include "engine/anim/AnimationCurve.h"
#include "engine/core/Assets.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace fl {
template <class T>
class TypeBuilder;
}

namespace fl::game {

class GiftFlight : public Behaviour {
 public:
  static void reflect(TypeBuilder<GiftFlight>& t);

  SpriteRef giftbox001, giftbox002, giftbox003, giftbox004;
  SpriteRef giftbox005, giftbox006, giftbox007, giftbox008;
  int box = 0;    ///< picture number, set by the box before activation
  Vec3 target{};  ///< where the flight ends, in the parent's (canvas) frame
  float moveTime = 1;
  AnimationCurve curve = AnimationCurve::linear(0, 0, 1, 1);
  AnimationCurve scaleCurve = AnimationCurve::linear(0, 0, 1, 1);

  void onEnable() override;
  void Sky();

 private:
  Routine Fly();
  void Arrive();

  SpriteRef giftboxs;
};

/// The flight clock of a copy or the sleigh after one frame of `dt`: t +
/// dt / moveTime, or 1 at once when moveTime is 0 or below.
float flightStep(float t, float dt, float moveTime);

}  // namespace fl::game
