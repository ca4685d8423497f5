#pragma once
// The run controller's word to the stage's snowball slides: one value that
// every slide reads and answers (SnowStage names the values). The run
// controller owns it and makes it the world's service<SlideControl>() for as
// long as its scene is loaded. One value, not one per slide: a request is
// answered by whichever slide sees it first.
namespace fl::game {

struct SlideControl {
  int request = 0;
};

}  // namespace fl::game
