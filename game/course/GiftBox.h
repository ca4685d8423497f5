#pragma once
// A gift box on the course. Each activation draws one of eight pictures
// (never the last one again) and a size; there is no mirroring.
//
// When the skier touches it ("ch", "chsmall" or "chbig"): the gift sound, a
// "giftFx" burst where the box stood, a "giftani" copy of the box that flies
// from there to the HUD's gift counter (see giftani), the run's gifts + 1,
// and the box is switched off. Traced as {"event":"gift","gift","giftc"}
// after the count rose. Each pooled piece that is missing (no free object,
// or no object named "Canvas" to fly under) is simply left out; the count
// still rises. "endlineset" switches the box off; "topland" does not.
#include "engine/core/Assets.h"
#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"

namespace fl {
template <class T>
class TypeBuilder;
}

namespace fl::game {

class GiftBox : public Behaviour {
 public:
  static void reflect(TypeBuilder<GiftBox>& t);

  SpriteRef giftbox001, giftbox002, giftbox003, giftbox004;
  SpriteRef giftbox005, giftbox006, giftbox007, giftbox008;

  void onEnable() override;
  void onTriggerEnter(Collider& other) override;

  /// The picture drawn at the last activation, 1..8.
  int variant() const { return box; }

 private:
  void SetSprite();
  void PickUp();

  SpriteRef giftboxs;
  int box = 0;
  int box2 = 0;
  ObjectRef ui;
};

/// {"event":"gift","gift":the run's gifts,"giftc":arrivals at the GiftCounter}.
void traceGift(Engine& e);

}  // namespace fl::game
