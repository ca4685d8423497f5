#pragma once
// The in-house advert card: a short scene of the game's own that stands in
// for a rewarded video where there is no ad network (HouseAdCard puts it up).
// Its progress ring fills over `duration` seconds of real time, while the
// game under it stands still; played to the end it grants the reward, and
// its close control ("Close") or the back key ends it early without.
//
// Contract: the ring's children are its marks, lit in order as the time
// passes; `countText` shows the whole seconds left. The card reports its end
// once, to HouseAdCard, in the frame it ends.
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"

namespace fl {
template <class T>
class TypeBuilder;
}

namespace fl::game {

class AdCard : public Behaviour {
 public:
  static void reflect(TypeBuilder<AdCard>& t);

  ObjectRef ring;
  ObjectRef countText;
  float duration = 5;
  Color lit{1, 1, 1, 1};
  Color unlit{1, 1, 1, 0.25f};

  void onEnable() override;
  void update() override;
  /// The close control: ends the card without the reward.
  void Close();

  float elapsed() const { return elapsed_; }
  /// Marks of the ring lit now.
  int litMarks() const { return lit_; }

 private:
  void show();
  void finish(bool watched);

  float elapsed_ = 0;
  int lit_ = -1;
  bool ended_ = false;
};

}  // namespace fl::game
