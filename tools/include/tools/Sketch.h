#pragma once
// An off-screen picture drawn by a tool rather than by a scene: boxes, lines,
// the content's SVG sprites and text labels on a plain canvas, written out as
// a PNG. Tools use it for pictures a camera can't take, such as a whole
// course top to bottom. Coordinates are pixels, origin at the top-left.
#include <memory>
#include <string>

#include "engine/core/Math.h"

namespace fl {

struct SketchColor {
  unsigned char r = 0, g = 0, b = 0, a = 255;
};

class Sketch {
 public:
  /// A canvas of `width` x `height` pixels, sprites read from `artDir`.
  Sketch(int width, int height, const std::string& artDir);
  ~Sketch();
  Sketch(const Sketch&) = delete;
  Sketch& operator=(const Sketch&) = delete;

  /// False when the canvas or the font couldn't be made (error() says why).
  bool ok() const;
  const std::string& error() const;
  int width() const;
  int height() const;

  void clear(SketchColor c);
  /// A filled rectangle, blended by the colour's alpha.
  void fill(float x, float y, float w, float h, SketchColor c);
  /// A rectangle's outline, `thickness` pixels wide, inside the rectangle.
  void outline(float x, float y, float w, float h, SketchColor c, float thickness = 1);
  /// A straight line `width` pixels wide.
  void line(Vec2 a, Vec2 b, SketchColor c, float width = 1);
  /// A sprite stretched over the rectangle centred at (cx, cy), optionally
  /// mirrored left to right. False when the sprite can't be read.
  bool sprite(const std::string& name, float cx, float cy, float w, float h, bool mirrored = false);
  /// A sprite's document size in SVG units; {0, 0} when it can't be read.
  Vec2 spriteSize(const std::string& name);
  /// Text centred at (cx, cy), `px` pixels tall, with an outline.
  void text(const std::string& s, float cx, float cy, int px, SketchColor fill,
            SketchColor outlineColor);
  /// Writes the canvas as a PNG, whole or not at all; false with `why`
  /// naming the file and the fault when it couldn't be written.
  bool savePng(const std::string& path, std::string* why = nullptr) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace fl
