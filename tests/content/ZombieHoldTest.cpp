// A zombie of either kind that has caught the skier keeps its eating state
// for as long as it holds on: the game tells a holding zombie by that state's
// name (to free the skier when the zombie is destroyed), so the state must
// not move on by itself.
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/Animator.h"
#include "engine/content/ContentDB.h"
#include "engine/content/EngineTypes.h"
#include "engine/runtime/Engine.h"
#include "game/GameTypes.h"

namespace fl {
namespace {

struct HoldCase {
  const char* templ;
  const char* eating;
};

void PrintTo(const HoldCase& c, std::ostream* os) {
  *os << c.templ << " eating in " << c.eating;
}

class ZombieHold : public ::testing::TestWithParam<HoldCase> {};

TEST_P(ZombieHold, TheEatingStateLastsAsLongAsTheHold) {
  registerEngineTypes();
  game::registerGameTypes();
  ContentDB db;
  db.load(FROSTLINE_CONTENT_DIR);
  Engine engine;
  engine.setLogToStderr(false);
  engine.setContent(&db);
  SceneObject* zombie = db.instantiate(engine, *db.templ(GetParam().templ), nullptr, 0);
  ASSERT_NE(zombie, nullptr);
  zombie->setActive(true);
  auto* anim = zombie->getComponent<Animator>();
  ASSERT_NE(anim, nullptr);
  anim->play(GetParam().eating);
  for (int i = 0; i < 60 * 12; ++i) {
    engine.step(1 / 60.0f);
    ASSERT_EQ(anim->currentState(), GetParam().eating) << "after " << (i + 1) << " frames";
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, ZombieHold,
                         ::testing::Values(HoldCase{"zombie01", "jombie001ani002"},
                                           HoldCase{"zombie02", "jombie002ani002"}),
                         [](const ::testing::TestParamInfo<HoldCase>& i) {
                           return std::string(i.param.templ);
                         });

}  // namespace
}  // namespace fl
