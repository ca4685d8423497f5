#pragma once
// The run controller's word to the stage's snowball slides: one value that
// every slide reads and answers (SnowStage names the values). The run
// controller owns it and makes it the world's service<SlideControl>() for as
// long as its scene is loaded; a slide without one has no one to obey and
// keeps what its own activation asked for.
namespace fl::game {

struct SlideControl {
  int request = 0;
};

}  // namespace fl::game
