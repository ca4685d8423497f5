#pragma once
// The player character: the skier that rides down the slope at 15 degrees and
// reverses its sideways heading on a tap or at the track's edges; what reaches
// it on the slope (hearts, snowballs, trees and rocks, zombies), its energy
// bar and size, and the camera's zoom while a zombie holds it.
//
// Contract:
//  - The run controller activates the character's object when a run begins;
//    activation places it at kStartPoint, rotated (0, 0, 15), measures the
//    edge margin and starts the descent routine "MonsterMove", which moves it
//    every frame until the object is deactivated or its routines are stopped.
//  - Reversals (taps, edges, obstacles) act only while the run is Running;
//    outside it an edge keeps the character on the edge without turning it.
//  - The taps still needed to break free and whether it is trapped are the
//    run context's `tapsToFree` and `trapped` (RunContext.h): the HUD, the
//    run controller and the course read them without a reference to the
//    character. Outside a run (no context) taps free nothing.
//  - Two stuck conditions, never both: held (`held`: a zombie hangs under the
//    character as a child) and trapped (`trapped`: the character hangs
//    under the snowball `touchsnowOj`, collider and animator off, descent
//    stopped). Either drains the energy ("EnergyDown") until 20 reversals
//    (held) or 20 taps (trapped) free it. While trapped every contact of the
//    character is ignored.
//  - Energy is the local X scale of `bar`: 0.1 full. A hit the bar can't take
//    writes CharacterDown at once; a drain that runs it out writes
//    CharacterDown, or GameOver while trapped. Either stops every routine of
//    the character and clears `move`.
//  - Trace: "grab" comes from the zombie's catch zone; here "release" {how:
//    "taps" | "size" | "burst" | "reset" | "sleigh"}, "trapped", "breakout", and "hit"
//    {by: "snowballs", energy} for a small snowball (trees and rocks trace
//    their own).
#include "engine/anim/AnimationCurve.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"

namespace fl {
class Collider;
template <class T>
class TypeBuilder;
}  // namespace fl

namespace fl::game {

class ZombieRunner;
struct RunContext;

class Skier : public fl::Behaviour {
 public:
  static void reflect(fl::TypeBuilder<Skier>& t);
  /// Where every ride starts, heading down-left: in the view's top right but
  /// clear of the top bar and its pause button, so the player sees the skier
  /// through the stage title and the countdown. It lies on the line a ride
  /// that came in from just right of the track would have taken, the line
  /// the courses are laid out for. The run's distance counts down from its
  /// height.
  static constexpr fl::Vec3 kStartPoint{5.925f, 8.267f, 0};
  /// Riding speed, world units per second.
  static constexpr float kRideSpeed = 8;
  /// zoomCamera's arguments.
  static constexpr int kZoomIn = 1;
  static constexpr int kZoomOut = 2;

  // --- fields, in declared order ------------------------------------------
  fl::ObjectRef sprayAnchor;      ///< anchor at the skis where a turn's spray goes
  fl::ObjectRef gameCamera;       ///< the game camera (orthographic camera, "camshake")
  fl::ObjectRef energyDownFx;     ///< hit effect
  fl::ObjectRef trail;            ///< carries the ski trail renderer
  fl::ObjectRef tapsLabel;        ///< label of the remaining taps
  fl::ObjectRef tapHand;          ///< tap-to-escape hand picture
  fl::ObjectRef holdEffect;       ///< effect shown while a zombie holds the character
  fl::ObjectRef marginMarker;     ///< its world X distance from the character is the edge margin
  fl::ObjectRef trackEdgeMarker;  ///< its world X is the track's half-width
  fl::ObjectRef bar;              ///< the energy bar; its local X scale is the energy
  fl::ObjectRef viewFollowPoint;  ///< set by the scene; no operation reads it
  int headingLeft = 0;            ///< 1: riding down-left (towards -x); 0: down-right
  int unreadPower = 0;            ///< set by the scene; no operation reads it

 private:
  float tiltAtReversal = 0;  // Z angle read at the last reversal
  fl::Vec3 limit;            // world position of trackEdgeMarker at activation
  float margin = 0;          // edge margin

 public:
  float speed = 0;  ///< riding speed, world units per second

  bool held = false;  ///< a zombie holds the character
  bool move = false;  ///< the descent routine has run since the last full stop

 private:
  float barsc = 0;     // working copy of the energy
  float barbonus = 0;  // progress of a slow refill, 0 between refills

 public:
  /// The snowball that traps the character: set by the contact that
  /// swallows it, before TouchSnowBall; kept after the break-out.
  fl::ObjectRef touchsnowOj;

 private:
  fl::Vec3 chrotate;             // world angles when swallowed, given back at the break-out
  int headingWhenSwallowed = 0;  // heading when swallowed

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

  /// Measures the edge margin: |x of the character - x of marginMarker|, world.
  void measureMargin();
  /// Reverses the heading, keeping the tilt; plays the turn sound and places
  /// a snow spray. Does nothing unless the run is Running.
  void reverse();
  /// One tap: ignored unless the run is Running, or while the character is outside
  /// the track (the bounds are inclusive); counts towards breaking out of a
  /// snowball while trapped, otherwise reverses.
  void tap();

  /// The start of an overlap of the character's collider: a heart (its
  /// Boom, then the character's share of the bonus), a snowball that
  /// swallows ("snowball") or one that hits ("snowballs"). Ignored while
  /// trapped.
  void onTriggerEnter(fl::Collider& other) override;

  /// A hit by a tree or a rock: the hit sound, the camera's "camshake", the
  /// hit effect, and a fifth of a full bar off the energy with the skier's
  /// "choutsnow" blink. A hit the bar can't take empties it, writes
  /// RunState::CharacterDown and stops the skier. The bounce is the caller's reverse().
  void TouchTree();
  /// A hit by a small snowball: as TouchTree, three tenths of a full bar.
  /// Traced as "hit" by "snowballs".
  void TouchSnowballs();
  /// Swallowed by the snowball `touchsnowOj` (set it first): the character
  /// rides inside it, trapped, collider and animator off, every routine
  /// stopped, the hand shown with a blue count of 20, and the drain starts.
  /// A zombie holding on is carried into the ball (it keeps eating) and the
  /// hold ends; the camera zooms back out.
  void TouchSnowBall();
  /// One tap while trapped; the twentieth breaks out (breakOut()) and the
  /// count is back to 20.
  void tapWhileTrapped();
  /// Breaks out of the ball: detached where it is, back to the rotation and
  /// heading it had when swallowed, collider and animator on, riding again at
  /// speed 8. Leaves the count, the label's colour and `touchsnowOj` alone.
  void breakOut();

  /// A zombie has just grabbed the character: the red count, the hand and
  /// the hold effect show.
  void EffectOn();
  /// A holding zombie lets go: sounds and hold effects off, the drain
  /// stopped, the zombie told (by its ZombieKind marker), the camera zooms
  /// out, speed and tap count back. Callers clear `held` themselves.
  void endHold();
  /// endHold() and clear `held`, if a zombie holds the character.
  void endHoldForRestart();
  /// endHold(), clear `held` and trace the release as `how`. For everything that
  /// ends a hold: the taps, a size change, the zombie's burst, a reset.
  void releaseHold(const char* how);

  /// 1: zoom in ("CzoomIn") to the zoom-in size; 2: back out ("CzoomOut")
  /// to the size the camera had at activation. The other zoom is stopped
  /// after the new one took its first step. Any other value does nothing.
  void zoomCamera(int cz);
  /// Grows ("chscaleup"); a held character is let go first. The size and
  /// the tags "chbig"/"chsmall" are the state's content; the skier's
  /// controller writes its defaults, so whatever ends the state early (a
  /// knock's blink, a swallow, the next attempt) leaves scale 1 and "ch".
  void ScaleUp();
  /// Shrinks ("chscaledown"); a held character is let go first.
  void ScaleDown();
  /// A heart's share for the character, by the heart's kind: 1 fills a bar
  /// that is not above full, 4 grows, 5 shrinks; others nothing.
  void TakeHeart(int item);

  /// The energy: the bar's local X scale, 0.1 full; 0 without a bar.
  float energy() const;

  // --- read-back of private state (tests, trace) -----------------------------
  float edgeMargin() const { return margin; }
  fl::Vec3 trackLimit() const { return limit; }
  float zoomInSize() const { return camzoom; }
  float zoomOutSize() const { return camnow; }
  float lastTilt() const { return tiltAtReversal; }

 private:
  /// The world's run context; null outside a run.
  RunContext* run() const;
  bool running() const;
  bool trapped() const;
  void CheckCam();
  void CheckZombie();
  fl::Routine Descend();
  void MoveDown();
  void SnowEffectSet();
  void handZombieToSnowball();
  ZombieRunner* holdingZombie() const;
  /// The hit of TouchTree and TouchSnowballs, taking `damage` off the bar.
  void knock(float damage);
  /// Stops every routine and clears `move`: the character is down.
  void stopForGood();
  void playBar(const char* state);
  /// The drain while held or trapped: a hundredth of a full bar every tenth
  /// of a second; when it runs out the run is down (RunState::CharacterDown),
  /// or over (RunState::GameOver) inside a snowball, and every routine of the
  /// character ends.
  fl::Routine EnergyDown();
  fl::Routine EnergyUp();
  fl::Routine zoomIn();
  fl::Routine zoomOut();
  void setCameraSize(float size);
  float cameraSize() const;
};

}  // namespace fl::game
