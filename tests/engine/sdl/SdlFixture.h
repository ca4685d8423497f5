#pragma once
// A headless front end on a small screen with a camera at the origin, and
// helpers to read back pixels. 100 pixels per world unit at 200x400 with an
// orthographic size of 2, so a 100-unit sprite is 100 pixels.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/runtime/Engine.h"
#include "engine/sdl/Frontend.h"

namespace fl::test {

/// A content folder whose art is the shipped art plus the tests' own pictures
/// (tests/engine/sdl/art/: a quadrant test card the game never ships), made
/// once per test program.
inline const std::string& drawingContentDir() {
  namespace fs = std::filesystem;
  struct Folder {
    fs::path root =
        fs::path(::testing::TempDir()) / ("frostline-sdl-art-" + std::to_string(::getpid()));
    std::string path;
    Folder() {
      fs::create_directories(root / "art");
      for (const fs::path& from : {fs::path(FROSTLINE_CONTENT_DIR) / "art",
                                   fs::path(FROSTLINE_TEST_DIR) / "engine/sdl/art"})
        for (const auto& e : fs::directory_iterator(from))
          fs::copy_file(e.path(), root / "art" / e.path().filename(),
                        fs::copy_options::overwrite_existing);
      path = root.string();
    }
    ~Folder() {
      std::error_code ec;
      fs::remove_all(root, ec);
    }
  };
  static const Folder folder;
  return folder.path;
}

struct Rgb {
  int r = 0, g = 0, b = 0;
};

class HeadlessScreen : public ::testing::Test {
 protected:
  void open(int w, int h) {
    FrontendConfig c;
    c.width = w;
    c.height = h;
    c.offscreen = true;
    c.contentDir = drawingContentDir();
    std::string error;
    frontend = makeFrontend(engine, c, &error);
    ASSERT_NE(frontend, nullptr) << error;
  }
  void SetUp() override {
    engine.setLogToStderr(false);
    cameraObject = &engine.createObject("camera");
    camera = &cameraObject->addComponent<Camera>();
    camera->orthographicSize = 2;
    camera->clearColor = {0, 0, 0, 1};
    open(200, 400);
  }
  void frame() {
    frontend->pollEvents(engine);
    engine.step(1.0f / 60);
    frontend->draw(engine);
    ASSERT_TRUE(frontend->readPixels(pixels, width, height));
  }
  Rgb at(int x, int y) const {
    const std::size_t i = (std::size_t(y) * width + x) * 3;
    return {pixels[i], pixels[i + 1], pixels[i + 2]};
  }
  /// Pixels in the box matching `pred`.
  template <class P>
  int count(int x0, int y0, int x1, int y1, P pred) const {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += pred(at(x, y)) ? 1 : 0;
    return n;
  }

  Engine engine;
  SceneObject* cameraObject = nullptr;
  Camera* camera = nullptr;
  std::unique_ptr<Frontend> frontend;
  std::vector<std::uint8_t> pixels;
  int width = 0, height = 0;
};

/// Channels within 40 of the expected colour (edges are antialiased).
inline bool near(Rgb c, Rgb want) {
  return std::abs(c.r - want.r) < 40 && std::abs(c.g - want.g) < 40 && std::abs(c.b - want.b) < 40;
}

inline const Rgb kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kYellow{255, 255, 0},
    kBlack{0, 0, 0};

}  // namespace fl::test
