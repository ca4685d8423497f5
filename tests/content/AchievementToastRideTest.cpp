// The real game's toast: a player whose best stage passed 20 before the
// services confirmed the achievement sees it unlock, as a note over the game,
// traced with the achievement's id the services know it by; one confirmed
// long ago shows nothing.
#include <gtest/gtest.h>

#include "HeadlessRide.h"

namespace fl {
namespace {

TEST(AchievementToastRide, AnAchievementConfirmedInPlayIsToasted) {
  const std::string base = "topstage=25\ngamecycle=3\nstageadd=3\nopencheck=1\nwarning=1\n";
  const test::Ride fresh = test::ride({base, "", 3});
  ASSERT_EQ(fresh.code, 0) << fresh.err;
  const auto toasts = fresh.events("toast");
  ASSERT_EQ(toasts.size(), 1u);
  EXPECT_EQ(toasts[0]["achievement"], "frostline.achievement.stage_20");

  const test::Ride old = test::ride({base + "ach01=1\n", "", 3});
  ASSERT_EQ(old.code, 0) << old.err;
  EXPECT_TRUE(old.events("toast").empty());
}

}  // namespace
}  // namespace fl
