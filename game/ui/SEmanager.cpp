/*
 * Maps named sound operations to clips and plays them through a single shared AudioSource. Each
 * operation that makes a sound passes its clip to play(), which is the one place that starts
 * playback. The static `instance` is claimed at awake and given up at destruction, while the
 * source is looked up later, in start(), so a player can be reachable before it is able to sound.
 */
#include "game/ui/SEmanager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/runtime/Engine.h"

namespace fl::game {

SEmanager* SEmanager::instance = nullptr;

void SEmanager::reflect(fl::TypeBuilder<SEmanager>& t) {
  // Operations are registered under the exact spelling of the methods, "PlayBottonDownSE"
  // included, so whatever binds them by name has to use the same spelling.
  t.field("buttonoptiondown", &SEmanager::buttonoptiondown)
      .field("buttondown", &SEmanager::buttondown)
      .field("buttonpush", &SEmanager::buttonpush)
      .field("skiturn", &SEmanager::skiturn)
      .field("jombieon", &SEmanager::jombieon)
      .field("snowballdown", &SEmanager::snowballdown)
      .field("jombieex", &SEmanager::jombieex)
      .field("heart", &SEmanager::heart)
      .field("shockwave", &SEmanager::shockwave)
      .field("snowball", &SEmanager::snowball)
      .field("chbig", &SEmanager::chbig)
      .field("chsmall", &SEmanager::chsmall)
      .field("zombie01", &SEmanager::zombie01)
      .field("zombie02", &SEmanager::zombie02)
      .field("zombie03", &SEmanager::zombie03)
      .field("zombie04", &SEmanager::zombie04)
      .field("zombie05", &SEmanager::zombie05)
      .field("giftbox", &SEmanager::giftbox)
      .field("sleigh", &SEmanager::sleigh)
      .op("PlayButtonOptionDownSE", &SEmanager::PlayButtonOptionDownSE)
      .op("PlayBottonDownSE", &SEmanager::PlayBottonDownSE)
      .op("PlayButtonSE", &SEmanager::PlayButtonSE)
      .op("PlayPanelSE", &SEmanager::PlayPanelSE)
      .op("PlaySkiTurnSE", &SEmanager::PlaySkiTurnSE)
      .op("PlayJombieOnSE", &SEmanager::PlayJombieOnSE)
      .op("PlaySnowballDownSE", &SEmanager::PlaySnowballDownSE)
      .op("PlayItem01SE", &SEmanager::PlayItem01SE)
      .op("PlayItem02SE", &SEmanager::PlayItem02SE)
      .op("PlayItem03SE", &SEmanager::PlayItem03SE)
      .op("PlayItem04SE", &SEmanager::PlayItem04SE)
      .op("PlayItem05SE", &SEmanager::PlayItem05SE)
      .op("PlayJombieExplosionSE", &SEmanager::PlayJombieExplosionSE)
      .op("PlaySleighSE", &SEmanager::PlaySleighSE)
      .op("PlayGiftBoxSE", &SEmanager::PlayGiftBoxSE)
      .op("PlayZombieSE", &SEmanager::PlayZombieSE)
      .op("StopJombieOnSE", &SEmanager::StopJombieOnSE);
}

void SEmanager::resetStatics() {
  // Only forgets the pointer; the player object itself is not touched. A stale non-null value
  // would keep the next player from registering in awake().
  instance = nullptr;
}

void SEmanager::awake() {
  // The pointer is cleared by the registered player's onDestroy, so a
  // non-null instance is always a live player.
  if (!instance) instance = this;
}

void SEmanager::start() {
  mySE = object().getComponent<AudioSource>();
}

void SEmanager::onDestroy() {
  // The check matters when a second, unregistered player dies: it must not clear the pointer to
  // the one still in use.
  if (instance == this) instance = nullptr;
}

void SEmanager::play(const fl::SoundRef& clip) {
  // mySE is null before start() and also when the object has no AudioSource; the request is then
  // dropped, not queued.
  if (mySE) mySE->playOneShot(clip);
}

void SEmanager::PlayButtonOptionDownSE() {
  play(buttonoptiondown);
}
void SEmanager::PlayBottonDownSE() {
  play(buttondown);
}
void SEmanager::PlayButtonSE() {
  play(buttonpush);
}
// Stays registered as an operation so that bindings to it still resolve.
void SEmanager::PlayPanelSE() {}
void SEmanager::PlaySkiTurnSE() {
  play(skiturn);
}
void SEmanager::PlayJombieOnSE() {
  play(jombieon);
}
void SEmanager::PlaySnowballDownSE() {
  play(snowballdown);
}
// The item operations are numbered, the clips are named: 1 is heart, 2 shockwave, 3 snowball, 4
// chbig and 5 chsmall.
void SEmanager::PlayItem01SE() {
  play(heart);
}
void SEmanager::PlayItem02SE() {
  play(shockwave);
}
void SEmanager::PlayItem03SE() {
  play(snowball);
}
void SEmanager::PlayItem04SE() {
  play(chbig);
}
void SEmanager::PlayItem05SE() {
  play(chsmall);
}
void SEmanager::PlayJombieExplosionSE() {
  play(jombieex);
}
void SEmanager::PlaySleighSE() {
  play(sleigh);
}
void SEmanager::PlayGiftBoxSE() {
  play(giftbox);
}

void SEmanager::PlayZombieSE() {
  const fl::SoundRef* cries[] = {&zombie01, &zombie02, &zombie03, &zombie04, &zombie05};
  // The draw relies on range() leaving out its upper bound: 1 to 5 becomes index 0 to 4, so 1
  // plays zombie01 and 5 plays zombie05. Adding a cry means extending the array and raising the 6
  // together.
  play(*cries[engine().random().range(1, 6) - 1]);
}

void SEmanager::StopJombieOnSE() {
  if (mySE) mySE->stop();
}

}  // namespace fl::game
