#pragma once
// The view on the ride: the camera rig follows the skier down the slope, the
// height ridden is counted, and the view is fitted to the screen's shape and
// the device before the first set-up.
//
// Contract:
//  - The rig is the object `rig` (moved down), its child `sideways` (moved
//    sideways) and below them the camera `camera`; `follow` is the point the
//    view follows, carried by the skier.
//  - follow() is one smoothing step at `rate` per second of game time: the
//    view only ever goes down, and while the follow point is level with it or
//    above it holds still sideways too. Sideways it draws back to the middle,
//    or drifts toward the follow point while a zombie holds the skier.
//  - fit() picks the camera size once (the larger of the screen's fitted size
//    and, on notched phones, their taller view), moves the rig's markers out
//    with the view's edges, places the top bar and gives the camera the size;
//    placeAtStart() puts the rig back and gives the camera that size again.
#include <string>

#include "engine/core/SceneObject.h"
#include "game/shared/ViewSize.h"

namespace fl {
class Engine;
}

namespace fl::game {

struct RunContext;

class ViewFollow {
 public:
  /// The objects the view works on, all the run controller's references.
  struct Rig {
    const ObjectRef& skier;
    const ObjectRef& rig;
    const ObjectRef& sideways;
    const ObjectRef& camera;
    const ObjectRef& follow;
    const ObjectRef& topBar;
  };

  ViewFollow(Engine& engine, RunContext& run, Rig objects, const float& rate)
      : engine_(engine), run_(run), o_(objects), rate_(rate) {}

  /// The camera size that shows the standard view's width on a screen of
  /// width x height: the standard size on the usual 9:16 shape and wider
  /// ones, taller on narrower ones.
  static float fittedSize(int width, int height);

  /// The run's distance: the height descended from the skier's start.
  void recordDistance();
  void follow();
  void fit();
  void placeAtStart();

  float cameraSize() const { return size_; }
  const std::string& deviceModel() const { return model_; }

 private:
  void moveRigMarkers(float extra);

  Engine& engine_;
  RunContext& run_;
  Rig o_;
  const float& rate_;
  float size_ = view_size::kStandard;
  // How far fit() has moved the rig's markers beyond the view's edges.
  float rigShift_ = 0;
  std::string model_;
};

}  // namespace fl::game
