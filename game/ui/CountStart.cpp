#include "game/ui/CountStart.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/shared/RunContext.h"
#include "game/shared/RunState.h"

namespace fl::game {

namespace {
// Seconds of each count: the run's start and the resume are short, the last
// chance before game over longer.
constexpr int kShortCount = 3;
constexpr int kGiveUpCount = 5;
}  // namespace

void CountStart::reflect(TypeBuilder<CountStart>& t) {
  t.field("goText", &CountStart::goText)
      .field("goClip", &CountStart::goClip)
      .field("goSeconds", &CountStart::goSeconds)
      .field("giveUpY", &CountStart::giveUpY)
      .field("giveUpFontSize", &CountStart::giveUpFontSize)
      .op("SetGo", &CountStart::SetGo)
      .op("St", &CountStart::tick);
}

void CountStart::SetGo(int go) {
  const bool known = go == kGoRun || go == kGoResume || go == kGoGameOver;
  const bool showing = object().activeInHierarchy();
  // The red count comes back with the continue panel when an advert ends
  // without its reward; it runs on where it stood, or each failed advert
  // would buy the player five more seconds.
  if (showing && known && go == countgo) return;
  countgo = go;
  goLeft = 0;
  if (go == kGoRun || go == kGoResume)
    startcount = kShortCount;
  else if (go == kGoGameOver)
    startcount = kGiveUpCount;
  if (known) place(go == kGoGameOver);
  if (showing && known) restart();
}

void CountStart::place(bool giveUp) {
  // The label may not have been taken yet: SetGo comes before the first
  // activation.
  Text* label = text ? text : object().getComponent<Text>();
  auto* rt = object().getComponent<RectTransform>();
  if (!label || !rt || giveUpFontSize <= 0) return;
  if (!placed_) {
    ownY_ = rt->anchoredPosition.y;
    ownFontSize_ = label->fontSize();
    placed_ = true;
  }
  // The give-up count shows with the continue panel up: it goes where the
  // panel leaves room, so it covers neither the panel nor the skier above it.
  rt->anchoredPosition.y = giveUp ? giveUpY : ownY_;
  label->setFontSize(giveUp ? giveUpFontSize : ownFontSize_);
}

void CountStart::restart() {
  // A count that takes over a running one (the resume after the advert,
  // over the red count) starts afresh: its first number at once, and a
  // whole second before the first tick. Otherwise the old number would stay
  // up until a tick already part-way through, and the resume would read
  // "5, 2, 1" in a little over two seconds.
  show();
  if (auto* a = object().getComponent<Animator>()) {
    a->setEnabled(true);
    a->play(a->currentState());
  }
}

void CountStart::onEnable() {
  text = object().getComponent<Text>();
  goLeft = 0;
  if (auto* a = object().getComponent<Animator>()) a->setEnabled(true);
  show();
}

bool CountStart::sayGo() {
  if (goText.empty() || goSeconds <= 0) return false;
  // The ride is already under way: the word only sends it off. The ticks
  // stop, so the next loop's beep doesn't sound over it.
  if (auto* a = object().getComponent<Animator>()) a->setEnabled(false);
  object().setLocalScale({1, 1, 1});
  if (text) text->setText(goText);
  if (auto* source = object().getComponent<AudioSource>()) source->playOneShot(goClip);
  goLeft = goSeconds;
  return true;
}

void CountStart::update() {
  if (goLeft <= 0) return;
  goLeft -= engine().time().deltaTime;
  if (goLeft <= 0) object().setActive(false);
}

void CountStart::tick() {
  startcount -= 1;
  if (startcount == 0) {
    auto* run = world().service<RunContext>();
    auto write = [run](int value) {
      if (run) run->state = value;
    };
    switch (countgo) {
      case kGoResume:
        write(RunState::Resume);
        countgo = 0;
        if (sayGo()) return;
        break;
      case kGoGameOver:
        write(RunState::GameOver);
        countgo = 0;
        break;
      case kGoRun:
        write(RunState::BeginRun);
        countgo = 0;
        if (sayGo()) return;
        break;
      default:
        break;
    }
    object().setActive(false);
  }
  show();
}

void CountStart::show() {
  if (text) text->setText(std::to_string(startcount));
}

}  // namespace fl::game
