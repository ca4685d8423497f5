#pragma once
// The player character: the skier that rides down the slope at 15 degrees and
// reverses its sideways heading on a tap or at the track's edges.
//
// Contract:
//  - The run controller activates the character's object when a run begins;
//    activation places it at kStartPoint, rotated (0, 0, 15), measures the
//    edge margin and starts the descent routine "MonsterMove", which moves it
//    every frame until the object is deactivated or its routines are stopped.
//  - Reversals (taps, edges, obstacles) act only while the run is Running;
//    outside it an edge keeps the character on the edge without turning it.
//  - The statics `touchfast` and `insnowball` are shared with the HUD, the run
//    controller and the course without a reference to the character.
#include "engine/anim/AnimationCurve.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"

namespace fl {
template <class T>
class TypeBuilder;
}  // namespace fl

namespace fl::game {

class chMove : public fl::Behaviour {
 public:
  static void reflect(fl::TypeBuilder<chMove>& t);
  /// Back to the values of a fresh process.
  static void resetStatics();

  /// Where every ride starts: just right of the track, so the skier rides in.
  /// The run's distance counts down from its height.
  static constexpr fl::Vec3 kStartPoint{10.9f, 9.6f, 0};

  // --- fields, in declared order ------------------------------------------
  fl::ObjectRef snoweffectpo;  ///< anchor at the skis where a turn's spray goes
  fl::ObjectRef cam;           ///< the game camera (orthographic camera, "camshake")
  fl::ObjectRef energyDownFx;  ///< hit effect
  fl::ObjectRef trail;         ///< carries the ski trail renderer
  fl::ObjectRef textTouchCOj;  ///< label of the remaining taps
  fl::ObjectRef imageHandOj;   ///< tap-to-escape hand picture
  fl::ObjectRef fxOj;          ///< effect shown while a zombie holds the character
  fl::ObjectRef posinfo;       ///< its world X distance from the character is the edge margin
  fl::ObjectRef setposinfo;    ///< its world X is the track's half-width
  fl::ObjectRef bar;           ///< the energy bar; its local X scale is the energy
  fl::ObjectRef camfollow;     ///< set by the scene; no operation reads it
  int monvec = 0;              ///< 1: riding down-left (towards -x); 0: down-right
  int power = 0;               ///< set by the scene; no operation reads it

 private:
  float roz = 0;      // Z angle read at the last reversal
  fl::Vec3 limitpos;  // world position of setposinfo at activation
  float setpox = 0;   // edge margin

 public:
  float sp = 0;  ///< riding speed, world units per second

  static int touchfast;    ///< taps still needed to break free
  bool eat = false;        ///< a zombie holds the character
  static bool insnowball;  ///< the character is trapped in a rolling snowball
  bool move = false;       ///< the descent routine has run since the last full stop

 private:
  float barsc = 0;  // working copy of the energy
  // Read by no operation yet: the refill and the snowball contacts that use
  // them join this class later.
  [[maybe_unused]] float barbonus = 0;
  [[maybe_unused]] fl::ObjectRef touchsnowOj;
  [[maybe_unused]] fl::Vec3 chrotate;
  [[maybe_unused]] int chmonvec = 0;

 public:
  float moveTime = 1;  ///< duration of a camera zoom, seconds
  fl::AnimationCurve curve = fl::AnimationCurve::linear(0, 0, 1, 1);

 private:
  float camzoom = 0;  // size the camera zooms in to
  float camnow = 0;   // size of the camera at activation

 public:
  // --- operations -----------------------------------------------------------
  /// Activation: placement, edge margin, descent; see the contract above.
  void onEnable() override;

  /// Measures the edge margin: |x of the character - x of posinfo|, world.
  void Countsetpox();
  /// Reverses the heading, keeping the tilt; plays the turn sound and places
  /// a snow spray. Does nothing unless the run is Running.
  void SwitchVec();
  /// One tap: ignored unless the run is Running, or while the character is outside
  /// the track (the bounds are inclusive); counts towards breaking out of a
  /// snowball while trapped, otherwise reverses.
  void TouchSwitch();

  /// A holding zombie lets go: sounds and hold effects off, the zombie told
  /// (by its checkZombie marker), speed and tap count back. Callers clear
  /// `eat` themselves. The camera's zoom-out is not done yet: it joins with
  /// the camera zoom.
  void StopEat();
  /// StopEat and clear `eat`, if a zombie holds the character.
  void StopEatRestart();

  /// A hit by a tree or a rock: the hit sound, the camera's "camshake", the
  /// hit effect, and a fifth of a full bar off the energy with the skier's
  /// "choutsnow" blink. A hit the bar can't take empties it, writes run
  /// state 12 and stops the skier. The bounce is the caller's SwitchVec.
  void TouchTree();
  /// The energy: the bar's local X scale, 0.1 full; 0 without a bar.
  float energy() const;

  // --- read-back of private state (tests, trace) -----------------------------
  float edgeMargin() const { return setpox; }
  fl::Vec3 trackLimit() const { return limitpos; }
  float zoomInSize() const { return camzoom; }
  float zoomOutSize() const { return camnow; }
  float lastTilt() const { return roz; }

 private:
  void CheckCam();
  void CheckZombie();
  fl::Routine MonsterMove();
  /// The drain while held or trapped: a thousandth of the bar every tenth of
  /// a second; when it runs out the run is down (12), or over (5) inside a
  /// snowball, and every routine of the character ends.
  fl::Routine EnergyDown();
  void MoveDown();
  void SnowEffectSet();
  void JombieOut();
  void InSnowBall();
};

}  // namespace fl::game
