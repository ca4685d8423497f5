// The front end of a build without SDL, built into this test in every build
// so that the one CI runs checks it too: every part of it declines, each
// saying that the build has no SDL where the player would ask for it.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/FrontEnd.h"
#include "engine/content/ContentDB.h"
#include "engine/runtime/Engine.h"
#include "platform/HeadlessPlatform.h"

namespace fl::app {
namespace {

TEST(NullFrontEnd, HasNoDisplayNoWindowPlatformAndNoSound) {
  Engine engine;
  for (const bool offscreen : {false, true}) {
    std::string error;
    EXPECT_EQ(openDisplay(engine, 540, 960, offscreen, "", error), nullptr);
    EXPECT_EQ(error, "this build has no SDL front end");
  }
  // The headless platform serves a window run's game.
  EXPECT_EQ(makeWindowPlatform(), nullptr);
  std::ostringstream err;
  auto sound = startSound(engine, "", false, err);
  ASSERT_NE(sound, nullptr);
  sound->frameShown();
  EXPECT_EQ(err.str(), "frostline: no sound device: this build has no SDL\n");
  // Nothing draws the art, so there is nothing to find wrong with it.
  std::string artError;
  EXPECT_TRUE(checkArt(ContentDB{}, artError));
  EXPECT_TRUE(artError.empty());
}

}  // namespace
}  // namespace fl::app
