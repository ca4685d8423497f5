#include "game/ui/CountStart.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "game/shared/RunContext.h"
#include "game/shared/RunState.h"

namespace fl::game {

namespace {
constexpr Color kBlue{0, 0, 1, 1};
constexpr Color kRed{1, 0, 0, 1};
// Seconds of each count: the run's start and the resume are short, the last
// chance before game over longer.
constexpr int kShortCount = 3;
constexpr int kGiveUpCount = 5;
}  // namespace

void CountStart::reflect(TypeBuilder<CountStart>& t) {
  t.op("SetGo", &CountStart::SetGo).op("St", &CountStart::St);
}

void CountStart::SetGo(int go) {
  const bool known = go == kGoRun || go == kGoResume || go == kGoGameOver;
  const bool showing = object().activeInHierarchy();
  // The red count comes back with the continue panel when an advert ends
  // without its reward; it runs on where it stood, or each failed advert
  // would buy the player five more seconds.
  if (showing && known && go == countgo) return;
  countgo = go;
  // The label may not have been taken yet: SetGo comes before the first
  // activation.
  Text* label = text ? text : object().getComponent<Text>();
  if (go == kGoRun || go == kGoResume) {
    startcount = kShortCount;
    if (label) label->setOutlineColor(kBlue);
  } else if (go == kGoGameOver) {
    startcount = kGiveUpCount;
    if (label) label->setOutlineColor(kRed);
  }
  if (showing && known) restart();
}

void CountStart::restart() {
  // A count that takes over a running one (the resume after the advert,
  // over the red count) starts afresh: its first number at once, and a
  // whole second before the first tick. Otherwise the old number would stay
  // up until a tick already part-way through, and the resume would read
  // "5, 2, 1" in a little over two seconds.
  show();
  if (auto* a = object().getComponent<Animator>()) a->play(a->currentState());
}

void CountStart::onEnable() {
  text = object().getComponent<Text>();
  show();
}

void CountStart::St() {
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
        break;
      case kGoGameOver:
        write(RunState::GameOver);
        countgo = 0;
        break;
      case kGoRun:
        write(RunState::BeginRun);
        countgo = 0;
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
