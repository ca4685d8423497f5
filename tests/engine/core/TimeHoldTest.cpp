#include <gtest/gtest.h>

#include "engine/runtime/Engine.h"

namespace fl {
namespace {

// A card over the game holds its time; a pause the player takes meanwhile
// sets the scale to 0 and back on its own. Neither undoes the other.
TEST(TimeHold, KeepsGameTimeStillUntilItsOwnerLetsGo) {
  Engine engine;
  const int card = 0, other = 0;
  engine.setTimeScale(0.5f);
  engine.holdTime(&card);
  engine.holdTime(&card);
  EXPECT_EQ(engine.time().timeScale, 0);
  engine.step(0.1f);
  EXPECT_EQ(engine.time().time, 0) << "no game time passes";
  EXPECT_FLOAT_EQ(engine.time().unscaledDeltaTime, 0.1f);

  engine.setTimeScale(0);  // a pause under the card
  engine.setTimeScale(2);  // and its end
  EXPECT_EQ(engine.time().timeScale, 0) << "the card still holds";
  EXPECT_EQ(engine.requestedTimeScale(), 2);

  engine.holdTime(&other);
  engine.releaseTime(&card);
  EXPECT_EQ(engine.time().timeScale, 0) << "another hold is still on";
  EXPECT_TRUE(engine.timeHeld());
  engine.releaseTime(&other);
  EXPECT_EQ(engine.time().timeScale, 2);
  engine.releaseTime(&other);
  EXPECT_EQ(engine.time().timeScale, 2) << "a release without a hold changes nothing";

  engine.setTimeScale(0);
  engine.holdTime(&card);
  engine.releaseTime(&card);
  EXPECT_EQ(engine.time().timeScale, 0) << "a scale set to 0 stays 0 after a hold";
}

}  // namespace
}  // namespace fl
