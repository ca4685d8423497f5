#include "engine/core/TypeBuilder.h"
#include "game/GameTypes.h"
#include "game/services/AchievementToast.h"
#include "game/services/AdCard.h"
#include "game/services/LeaderboardManager.h"
#include "game/services/ServicesPanel.h"
#include "game/services/SharePanel.h"
#include "game/services/ShareScreenshot.h"

// The glossary of this folder: each behaviour's C++ name beside the name
// content registers it under (scenes, templates and recordings keep theirs).
namespace fl::game {

void registerServiceTypes() {
  registerType<AdCard>("AdCard");
  registerType<AchievementToast>("AchievementToast");
  registerType<LeaderboardManager>("LeaderboardManager");
  registerType<ServicesPanel>("ServicesPanel");
  registerType<ShareScreenshot>("shareSS");  // shares a screenshot of the run
  registerType<SharePanel>("SharePanel");
}

}  // namespace fl::game
