#include "app/Drivers.h"

#include <array>

namespace fl::app {

namespace {

using Mode = Options::Mode;
using Needs = Driver::Needs;

bool isCourseMap(const Options& o) {
  return o.mode == Mode::CourseMap;
}
bool isCheck(const Options& o) {
  return o.mode == Mode::CheckContent;
}
bool isAutoplay(const Options& o) {
  return o.mode == Mode::Headless && o.autoplay;
}
bool isReplay(const Options& o) {
  return o.mode == Mode::Headless && !o.replayFile.empty();
}
bool isHeadless(const Options& o) {
  return o.mode == Mode::Headless;
}
bool isWindow(const Options& o) {
  return o.mode == Mode::Window;
}

// Asked in this order: the first row whose choose() says yes runs. The
// autoplay rides from the game scene: the menus before it are no stage.
// clang-format off
constexpr std::array kDrivers = {
  Driver{.name = "course-map", .choose = isCourseMap, .needs = Needs::Content, .window = false,
         .knownEnd = false, .firstScene = nullptr, .beforeScene = nullptr, .loop = courseMapLoop},
  Driver{.name = "check-content", .choose = isCheck, .needs = Needs::Content, .window = false,
         .knownEnd = false, .firstScene = nullptr, .beforeScene = nullptr,
         .loop = checkContentLoop},
  Driver{.name = "autoplay", .choose = isAutoplay, .needs = Needs::Engine, .window = false,
         .knownEnd = false, .firstScene = "game", .beforeScene = autoplayBeforeScene,
         .loop = autoplayLoop},
  Driver{.name = "replay", .choose = isReplay, .needs = Needs::Engine, .window = false,
         .knownEnd = true, .firstScene = nullptr, .beforeScene = nullptr, .loop = replayLoop},
  Driver{.name = "headless", .choose = isHeadless, .needs = Needs::Engine, .window = false,
         .knownEnd = true, .firstScene = nullptr, .beforeScene = nullptr, .loop = headlessLoop},
  Driver{.name = "window", .choose = isWindow, .needs = Needs::Engine, .window = true,
         .knownEnd = false, .firstScene = nullptr, .beforeScene = nullptr, .loop = windowLoop},
};
// clang-format on

}  // namespace

std::span<const Driver> drivers() {
  return kDrivers;
}

const Driver& driverFor(const Options& o) {
  for (const Driver& d : kDrivers)
    if (d.choose(o)) return d;
  // Every mode the parser sets has a row; a window is what a bare start is.
  return kDrivers.back();
}

}  // namespace fl::app
