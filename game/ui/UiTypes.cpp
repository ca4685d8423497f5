#include "engine/core/TypeBuilder.h"
#include "game/GameTypes.h"
#include "game/ui/BackKey.h"
#include "game/ui/CountStart.h"
#include "game/ui/EffectRecycler.h"
#include "game/ui/HandFollow.h"
#include "game/ui/HintFade.h"
#include "game/ui/HudLabel.h"
#include "game/ui/LeaveConfirm.h"
#include "game/ui/OpeningSequence.h"
#include "game/ui/PanelAnimationEnds.h"
#include "game/ui/PanelSounds.h"
#include "game/ui/PauseGame.h"
#include "game/ui/ResetProgress.h"
#include "game/ui/SaveNotice.h"
#include "game/ui/SettingsPanel.h"
#include "game/ui/SoundEffects.h"
#include "game/ui/SoundSwitch.h"
#include "game/ui/SplashScreen.h"
#include "game/ui/TutorialPanel.h"
#include "game/ui/TutorialStartButton.h"

namespace fl::game {

void registerUiTypes() {
  registerType<SoundEffects>("SEmanager");
  registerType<PanelSounds>("panelSE");
  registerType<CountStart>("CountStart");
  registerType<TutorialPanel>("tuto");
  registerType<TutorialStartButton>("goState");
  registerType<HudLabel>("score");
  registerType<PanelAnimationEnds>("aniend");
  registerType<EffectRecycler>("particle");
  registerType<SplashScreen>("tallowgate");
  registerType<OpeningSequence>("openAni");
  registerType<BackKey>("androidSet");
  registerType<SoundSwitch>("soundSet");
  registerType<PauseGame>("PauseGame");
  registerType<LeaveConfirm>("LeaveConfirm");
  registerType<HintFade>("HintFade");
  registerType<HandFollow>("handFollow");
  registerType<SaveNotice>("SaveNotice");
  registerType<SettingsPanel>("SettingsPanel");
  registerType<ResetProgress>("ResetProgress");
}

void resetUiStatics() {
  HudLabel::resetStatics();
  SoundEffects::resetStatics();
  SaveNotice::resetStatics();
}

}  // namespace fl::game
