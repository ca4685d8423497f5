#pragma once
// The colour a piece of UI art shows at a point, read from its SVG: the
// flat-filled rects, circles and ellipses in document order, each composited
// over what lies under it. Paths and gradients are not read, so the answer is
// what the art's plain shapes put there; panel, button and bar art is drawn
// from those shapes.
#include <cmath>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace fl::testing {

struct ArtShape {
  enum Kind { Rect, Ellipse } kind = Rect;
  float x = 0, y = 0, w = 0, h = 0;  // bounding box in viewBox units, y down
  float rx = 0;                      // a rect's corner radius
  Color fill;
};

struct ArtFill {
  float vbW = 1, vbH = 1;
  std::vector<ArtShape> shapes;

  static std::optional<Color> hex(const std::string& s) {
    if (s.size() != 7 || s[0] != '#') return std::nullopt;
    const auto byte = [&](int i) { return std::stoi(s.substr(i, 2), nullptr, 16) / 255.0f; };
    return Color{byte(1), byte(3), byte(5), 1};
  }

  static std::string attr(const std::string& el, const char* name) {
    const std::regex re(std::string("\\s") + name + "=\"([^\"]*)\"");
    std::smatch m;
    return std::regex_search(el, m, re) ? m[1].str() : std::string();
  }
  static float num(const std::string& el, const char* name, float def = 0) {
    const std::string v = attr(el, name);
    return v.empty() ? def : std::stof(v);
  }

  static ArtFill read(const std::string& file) {
    std::ifstream in(file);
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string svg = ss.str();
    ArtFill art;
    std::smatch m;
    if (std::regex_search(svg, m, std::regex("viewBox=\"([-0-9. ]+)\""))) {
      std::istringstream vb(m[1].str());
      float x0, y0;
      vb >> x0 >> y0 >> art.vbW >> art.vbH;
    }
    const std::regex elRe("<(rect|circle|ellipse)\\b[^>]*>");
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), elRe); it != std::sregex_iterator();
         ++it) {
      const std::string el = it->str();
      const auto fill = hex(attr(el, "fill"));
      if (!fill) continue;
      ArtShape s;
      s.fill = *fill;
      s.fill.a = num(el, "opacity", 1) * num(el, "fill-opacity", 1);
      const std::string tag = (*it)[1].str();
      if (tag == "rect") {
        s.x = num(el, "x"), s.y = num(el, "y"), s.w = num(el, "width"), s.h = num(el, "height");
        s.rx = num(el, "rx");
      } else {
        s.kind = ArtShape::Ellipse;
        const float r = num(el, "r");
        const float rx = tag == "circle" ? r : num(el, "rx"),
                    ry = tag == "circle" ? r : num(el, "ry");
        s.x = num(el, "cx") - rx, s.y = num(el, "cy") - ry, s.w = 2 * rx, s.h = 2 * ry;
      }
      art.shapes.push_back(s);
    }
    return art;
  }

  static bool inside(const ArtShape& s, float px, float py) {
    if (s.kind == ArtShape::Ellipse) {
      const float dx = (px - s.x - s.w / 2) / (s.w / 2), dy = (py - s.y - s.h / 2) / (s.h / 2);
      return dx * dx + dy * dy <= 1;
    }
    if (px < s.x || px > s.x + s.w || py < s.y || py > s.y + s.h) return false;
    // Only the corners of a rounded rect leave its box.
    const float r = std::min({s.rx, s.w / 2, s.h / 2});
    const float cx = std::clamp(px, s.x + r, s.x + s.w - r),
                cy = std::clamp(py, s.y + r, s.y + s.h - r);
    return (px - cx) * (px - cx) + (py - cy) * (py - cy) <= r * r;
  }

  /// `under` with the art composited over it at (u, v), the fraction of the
  /// art's width from its left and of its height from its top; `tint`
  /// multiplies the art as an image's colour does.
  Color over(Color under, float u, float v, Color tint = {1, 1, 1, 1}) const {
    const float px = u * vbW, py = v * vbH;
    for (const ArtShape& s : shapes) {
      if (!inside(s, px, py)) continue;
      const float a = s.fill.a * tint.a;
      under.r = s.fill.r * tint.r * a + under.r * (1 - a);
      under.g = s.fill.g * tint.g * a + under.g * (1 - a);
      under.b = s.fill.b * tint.b * a + under.b * (1 - a);
    }
    return under;
  }
};

/// WCAG 2 relative luminance and contrast ratio of two opaque colours.
inline float luminance(Color c) {
  const auto lin = [](float x) {
    return x <= 0.04045f ? x / 12.92f : std::pow((x + 0.055f) / 1.055f, 2.4f);
  };
  return 0.2126f * lin(c.r) + 0.7152f * lin(c.g) + 0.0722f * lin(c.b);
}
inline float contrast(Color a, Color b) {
  const float la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

}  // namespace fl::testing
