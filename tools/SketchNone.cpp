#include "tools/Sketch.h"

// The build without SDL has no rasteriser or fonts: every canvas fails to
// open, and the tools that draw say why.

namespace fl {

struct Sketch::Impl {
  std::string error = "this build has no SDL to draw with";
};

Sketch::Sketch(int, int, const std::string&) : impl_(std::make_unique<Impl>()) {}
Sketch::~Sketch() = default;
bool Sketch::ok() const {
  return false;
}
const std::string& Sketch::error() const {
  return impl_->error;
}
int Sketch::width() const {
  return 0;
}
int Sketch::height() const {
  return 0;
}
void Sketch::clear(SketchColor) {}
void Sketch::fill(float, float, float, float, SketchColor) {}
void Sketch::outline(float, float, float, float, SketchColor, float) {}
void Sketch::line(Vec2, Vec2, SketchColor, float) {}
bool Sketch::sprite(const std::string&, float, float, float, float, bool) {
  return false;
}
Vec2 Sketch::spriteSize(const std::string&) {
  return {};
}
void Sketch::text(const std::string&, float, float, int, SketchColor, SketchColor) {}
bool Sketch::savePng(const std::string&, std::string* why) const {
  if (why) *why = impl_->error;
  return false;
}

}  // namespace fl
