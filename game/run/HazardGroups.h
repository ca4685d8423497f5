#pragma once
// What moves on its own on the slope, by group: the zombies of both kinds,
// the slide and its balls, a heart's dropped ball, and what an attempt leaves
// behind. The run controller freezes them when the run stops (a continue
// offer, a game over, a clear), sets them going again when a continue
// resumes it, clears them at each set-up and spawns the zombies.
//
// Contract:
//  - Each group is found by its tag among the active objects at the moment
//    of the call; nothing is kept between calls, so any stage scene, pool or
//    layout may supply the objects.
//  - A frozen object stays where it is with its routines ended; a removed
//    one is switched off, never destroyed (pools take it back).
//  - The slide is commanded (through SlideControl) only on the slide stages
//    (the run's cycle and stage within it); elsewhere its control value is
//    left as it is.
//  - spawnZombie draws speed, heading and x, in that order, from the world's
//    random source; it draws nothing when the pool has no zombie free.
namespace fl {
class Engine;
}

namespace fl::game {

struct RunContext;
struct SlideControl;

class HazardGroups {
 public:
  /// `slides` is the word to the stage's snowball slides, which the
  /// controller owns.
  HazardGroups(Engine& engine, const RunContext& run, SlideControl& slides)
      : engine_(engine), run_(run), slides_(slides) {}

  /// Spawned and placed zombies stop running, frozen in their pose.
  void stopZombies();
  /// Zombies still in the grab pose go; the others run (and animate) again.
  void startZombies();
  /// Spawned zombies still attached to something go.
  void releaseSpawnedZombies();
  /// On a slide stage: clears its balls and starts the slide anew.
  void restartSlide();
  /// On a slide stage: freezes its balls and stops the slide.
  void stopSlide();
  /// Freezes the small rolling balls where they are.
  void freezeSmallBalls();
  /// Freezes the big snowballs where they are.
  void freezeBigBalls();

  /// Switches off the spawned first-kind zombies; placed ones stay.
  void removeSpawnedZombies();
  /// Switches off leftover effects and gift copies still flying.
  void removeEffects();
  void removeSecondKindZombies();
  void removeSmallBalls();
  void removeBigBalls();

  /// One zombie from the pool, if it has a free one, just above the spawn
  /// anchor at a random x between 0 and the anchor's, with a speed and a
  /// heading drawn from the ranges given.
  void spawnZombie(float minSpeed, float maxSpeed, float minHeading, float maxHeading);

 private:
  Engine& engine_;
  const RunContext& run_;
  SlideControl& slides_;
};

}  // namespace fl::game
