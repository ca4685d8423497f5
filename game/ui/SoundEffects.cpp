/*
 * Gives gameplay and buttons one named operation per sound, nearly all of which pass a clip to
 * play(). One instance registers itself as the world's service in awake() and withdraws in
 * onDestroy(), while start() finds the AudioSource that both playing and stopping depend on.
 */
#include "game/ui/SoundEffects.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/runtime/Engine.h"

namespace fl::game {

// The quoted names are separate from the C++ ones and often differ: "jombieon" is zombieGrab, and
// "PlayBottonDownSE" runs PlayButtonDownSE. Renaming a member leaves its quoted name as it was;
// changing the quoted name changes what the type is reflected under.
void SoundEffects::reflect(fl::TypeBuilder<SoundEffects>& t) {
  t.field("buttonoptiondown", &SoundEffects::optionPress)
      .field("buttondown", &SoundEffects::buttonPress)
      .field("buttonpush", &SoundEffects::buttonPush)
      .field("skiturn", &SoundEffects::skiTurn)
      .field("jombieon", &SoundEffects::zombieGrab)
      .field("snowballdown", &SoundEffects::snowballDrop)
      .field("jombieex", &SoundEffects::zombieBurst)
      .field("heart", &SoundEffects::heart)
      .field("shockwave", &SoundEffects::shockwave)
      .field("snowball", &SoundEffects::snowball)
      .field("chbig", &SoundEffects::skierGrow)
      .field("chsmall", &SoundEffects::skierShrink)
      .field("zombie01", &SoundEffects::zombie01)
      .field("zombie02", &SoundEffects::zombie02)
      .field("zombie03", &SoundEffects::zombie03)
      .field("zombie04", &SoundEffects::zombie04)
      .field("zombie05", &SoundEffects::zombie05)
      .field("giftbox", &SoundEffects::giftPickup)
      .field("sleigh", &SoundEffects::sleigh)
      .op("PlayButtonOptionDownSE", &SoundEffects::PlayButtonOptionDownSE)
      .op("PlayBottonDownSE", &SoundEffects::PlayButtonDownSE)
      .op("PlayButtonSE", &SoundEffects::PlayButtonSE)
      .op("PlayPanelSE", &SoundEffects::PlayPanelSE)
      .op("PlaySkiTurnSE", &SoundEffects::PlaySkiTurnSE)
      .op("PlayJombieOnSE", &SoundEffects::PlayZombieGrab)
      .op("PlaySnowballDownSE", &SoundEffects::PlaySnowballDownSE)
      .op("PlayItem01SE", &SoundEffects::PlayItem01SE)
      .op("PlayItem02SE", &SoundEffects::PlayItem02SE)
      .op("PlayItem03SE", &SoundEffects::PlayItem03SE)
      .op("PlayItem04SE", &SoundEffects::PlayItem04SE)
      .op("PlayItem05SE", &SoundEffects::PlayItem05SE)
      .op("PlayJombieExplosionSE", &SoundEffects::PlayZombieBurst)
      .op("PlaySleighSE", &SoundEffects::PlaySleighSE)
      .op("PlayGiftBoxSE", &SoundEffects::PlayGiftBoxSE)
      .op("PlayZombieSE", &SoundEffects::PlayZombieSE)
      .op("StopJombieOnSE", &SoundEffects::StopZombieGrab);
}

// A player that finds the place taken does not try again, so it stays unregistered even after the
// first one is destroyed.
void SoundEffects::awake() {
  // The service is cleared by the registered player's onDestroy, so a
  // registered player is always a live one.
  if (!world().service<SoundEffects>()) world().setService<SoundEffects>(this);
}

void SoundEffects::start() {
  mySE = object().getComponent<AudioSource>();
}

void SoundEffects::onDestroy() {
  // Without this comparison, a spare player being destroyed would unregister the one in use.
  if (world().service<SoundEffects>() == this) world().setService<SoundEffects>(nullptr);
}

void SoundEffects::play(const fl::SoundRef& clip) {
  // The pointer is null until start() has run, and stays null on an object without an AudioSource;
  // the request is then dropped.
  if (mySE) mySE->playOneShot(clip);
}

void SoundEffects::PlayButtonOptionDownSE() {
  play(optionPress);
}
void SoundEffects::PlayButtonDownSE() {
  play(buttonPress);
}
void SoundEffects::PlayButtonSE() {
  play(buttonPush);
}
void SoundEffects::PlayPanelSE() {}
void SoundEffects::PlaySkiTurnSE() {
  play(skiTurn);
}
void SoundEffects::PlayZombieGrab() {
  play(zombieGrab);
}
void SoundEffects::PlaySnowballDownSE() {
  play(snowballDrop);
}
// The item operations are told apart by number alone: 01 heart, 02 shockwave, 03 snowball, 04
// skierGrow, 05 skierShrink. Keep the pairs together when adding or reordering clips.
void SoundEffects::PlayItem01SE() {
  play(heart);
}
void SoundEffects::PlayItem02SE() {
  play(shockwave);
}
void SoundEffects::PlayItem03SE() {
  play(snowball);
}
void SoundEffects::PlayItem04SE() {
  play(skierGrow);
}
void SoundEffects::PlayItem05SE() {
  play(skierShrink);
}
void SoundEffects::PlayZombieBurst() {
  play(zombieBurst);
}
void SoundEffects::PlaySleighSE() {
  play(sleigh);
}
void SoundEffects::PlayGiftBoxSE() {
  play(giftPickup);
}

void SoundEffects::PlayZombieSE() {
  const fl::SoundRef* cries[] = {&zombie01, &zombie02, &zombie03, &zombie04, &zombie05};
  // This counts on range() leaving out its upper bound: draws of 1 to 5 become indexes 0 to 4, so
  // a 3 plays zombie03. Another cry needs both a new array entry and a higher bound.
  play(*cries[engine().random().range(1, 6) - 1]);
}

void SoundEffects::StopZombieGrab() {
  if (mySE) mySE->stop();
}

}  // namespace fl::game
