/*
 * Counts the card down and paints its progress. Enabling resets the count, update adds real time
 * and repaints, and both ways out, the full duration and Close, meet in finish, which hands the
 * result to HouseAdCard.
 */
#include "game/services/AdCard.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/TypeBuilder.h"
#include "engine/input/Input.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/services/HouseAdCard.h"

namespace fl::game {

void AdCard::reflect(TypeBuilder<AdCard>& t) {
  t.field("ring", &AdCard::ring)
      .required()
      .field("countText", &AdCard::countText)
      .field("duration", &AdCard::duration)
      .field("lit", &AdCard::lit)
      .field("unlit", &AdCard::unlit)
      .op("Close", &AdCard::Close);
}

void AdCard::onEnable() {
  elapsed_ = 0;
  // No count of marks equals -1, so the first show paints the ring even when no mark is lit yet.
  lit_ = -1;
  ended_ = false;
  show();
}

void AdCard::update() {
  if (ended_) return;
  // A phone's back key ends a rewarded video early, without the reward.
  if (engine().input().backDown()) {
    Close();
    return;
  }
  // Real time: the game's clock stands still under the card.
  elapsed_ += engine().time().unscaledDeltaTime;
  // Painting before the end check lets the last frame show the full ring and 0 seconds.
  show();
  if (elapsed_ >= duration) finish(true);
}

void AdCard::Close() {
  if (!ended_) finish(false);
}

void AdCard::finish(bool watched) {
  ended_ = true;
  HouseAdCard::cardEnded(watched);
}

void AdCard::show() {
  SceneObject* r = ring.get();
  const int marks = r ? int(r->children().size()) : 0;
  const float done = duration > 0 ? std::clamp(elapsed_ / duration, 0.0f, 1.0f) : 1.0f;
  // The small addition keeps float rounding from losing a mark: with 10 marks and a duration of 5,
  // 2.5 seconds light 5.
  const int n = int(std::floor(done * float(marks) + 1e-4f));
  if (n != lit_ && r) {
    lit_ = n;
    for (int i = 0; i < marks; ++i)
      if (SceneObject* mark = r->child(std::size_t(i)))
        if (auto* img = mark->getComponent<Image>()) img->color = i < n ? lit : unlit;
  }
  if (auto* o = countText.get())
    if (auto* t = o->getComponent<Text>())
      t->setText(std::to_string(int(std::ceil(std::max(0.0f, duration - elapsed_) - 1e-4f))));
}

}  // namespace fl::game
