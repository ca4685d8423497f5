#pragma once
// The autoplay player's eyes: what the screen shows, read from the scene the
// way a picture of it would show it. Things on the slope by their kind (the
// tag their look stands for), their drawn extent (trees, rocks, gifts and
// hearts by their pictures, balls by their discs, zombies by their bodies),
// their motion between two looks, and only where the screen shows them:
// inside the camera's view, below the HUD's top bar; the skier; the HUD's
// energy bar, gift count and tap-to-escape hand; which panel is up. Nothing
// else.
#include <map>
#include <string>

#include "tools/AutoplayView.h"

namespace fl {
class Engine;
class SceneObject;
}  // namespace fl

namespace fl::app {

class AutoplayEyes {
 public:
  /// The view of this frame; motion is measured against the last look.
  SeenView look(Engine& e);
  /// The panel with buttons that is up, top first ("" when none): the
  /// tutorials, the rating prompt, continue, game over, clear.
  static std::string panelUp(Engine& e);
  /// The stage the HUD shows ("Stage:N/100"); 0 when it can't be read.
  static int stageShown(Engine& e);
  /// The skier is over the end line (what a player sees when a run is lost
  /// by missing the sleigh).
  static bool pastEndLine(Engine& e);
  /// A big snowball holds the skier (its ball is on the skier).
  static bool inBigBall(Engine& e);
  /// The part of the slope the screen shows: the camera's view, less what
  /// the HUD's top bar covers.
  static SeenBox sight(Engine& e);
  void forget() { last_.clear(), heading_ = -1, lastSkier_ = {1e9f, 1e9f}; }

 private:
  /// The bar's energy and the gift counter.
  void readHud(Engine& e, SeenView& v);
  /// The things the screen shows of the slope (`seen`), with the motion
  /// since the last look.
  void seeThings(Engine& e, const SeenBox& seen, SeenView& v);

  struct Seen {
    Vec2 pos;
    float time;
  };
  // The extent a thing's picture is drawn at; false when it has none.
  bool pictureBox(Engine& e, const SceneObject& o, SeenBox& out);
  std::map<std::uint64_t, Seen> last_;
  std::map<std::string, Vec2> pictures_;  // picture sizes at scale 1, by sprite
  Vec2 lastSkier_{1e9f, 1e9f};
  int heading_ = -1;
  int goal_ = 0;
};

}  // namespace fl::app
