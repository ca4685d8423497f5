#include "engine/core/TypeBuilder.h"
#include "game/GameTypes.h"
#include "game/ui/CountStart.h"
#include "game/ui/HintFade.h"
#include "game/ui/LeaveConfirm.h"
#include "game/ui/PauseGame.h"
#include "game/ui/ResetProgress.h"
#include "game/ui/SEmanager.h"
#include "game/ui/SaveNotice.h"
#include "game/ui/SettingsPanel.h"
#include "game/ui/androidSet.h"
#include "game/ui/aniend.h"
#include "game/ui/goState.h"
#include "game/ui/handFollow.h"
#include "game/ui/openAni.h"
#include "game/ui/panelSE.h"
#include "game/ui/particle.h"
#include "game/ui/score.h"
#include "game/ui/soundSet.h"
#include "game/ui/tallowgate.h"
#include "game/ui/tuto.h"

namespace fl::game {

void registerUiTypes() {
  registerType<SEmanager>("SEmanager");
  registerType<panelSE>("panelSE");
  registerType<CountStart>("CountStart");
  registerType<tuto>("tuto");
  registerType<goState>("goState");
  registerType<score>("score");
  registerType<aniend>("aniend");
  registerType<particle>("particle");
  registerType<tallowgate>("tallowgate");
  registerType<openAni>("openAni");
  registerType<androidSet>("androidSet");
  registerType<soundSet>("soundSet");
  registerType<PauseGame>("PauseGame");
  registerType<LeaveConfirm>("LeaveConfirm");
  registerType<HintFade>("HintFade");
  registerType<handFollow>("handFollow");
  registerType<SaveNotice>("SaveNotice");
  registerType<SettingsPanel>("SettingsPanel");
  registerType<ResetProgress>("ResetProgress");
}

void resetUiStatics() {
  score::resetStatics();
  SEmanager::resetStatics();
  SaveNotice::resetStatics();
}

}  // namespace fl::game
