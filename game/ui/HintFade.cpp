/*
 * Counts taps and riding time towards two limits and, once either is reached, fades the text by
 * scaling the alphas that awake() stored. Both counts grow only while the run is running; fading_
 * then stays set until Rearm() resets the lot.
 */
#include "game/ui/HintFade.h"

#include <algorithm>

#include "engine/core/TypeBuilder.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Text.h"
#include "game/shared/RunContext.h"
#include "game/shared/RunState.h"

namespace fl::game {

void HintFade::reflect(TypeBuilder<HintFade>& t) {
  t.field("taps", &HintFade::taps)
      .field("seconds", &HintFade::seconds)
      .field("fadeSeconds", &HintFade::fadeSeconds)
      .op("Tapped", &HintFade::Tapped)
      .op("Rearm", &HintFade::Rearm);
}

bool HintFade::runRunning() const {
  const auto* run = world().service<RunContext>();
  return run && run->state == RunState::Running;
}

void HintFade::awake() {
  if (auto* t = object().getComponent<Text>()) {
    color_ = t->color();
    outline_ = t->outlineColor();
  }
}

void HintFade::Tapped() {
  if (runRunning()) ++tapped_;
}

void HintFade::Rearm() {
  tapped_ = 0;
  ridden_ = 0;
  fading_ = false;
  faded_ = 0;
  applyAlpha();
}

void HintFade::update() {
  const float dt = engine().time().deltaTime;
  if (!fading_) {
    if (runRunning()) ridden_ += dt;
    fading_ = tapped_ >= taps || ridden_ >= seconds;
  }
  if (!fading_ || faded_ >= 1) return;
  // With fadeSeconds 0.6, a frame of 0.06 s adds 0.1. Zero or less ends the fade in one step and
  // avoids the division.
  faded_ = fadeSeconds > 0 ? std::min(1.0f, faded_ + dt / fadeSeconds) : 1.0f;
  applyAlpha();
}

void HintFade::applyAlpha() {
  if (auto* t = object().getComponent<Text>()) {
    // Starting from the stored colours, not the text's current ones, keeps the fade from
    // compounding frame by frame.
    Color c = color_, o = outline_;
    c.a *= 1 - faded_;
    o.a *= 1 - faded_;
    t->setColor(c);
    t->setOutlineColor(o);
  }
}

}  // namespace fl::game
