/*
 * Answers the front end's calls with fixed results: opening a display fails with a reason, while
 * the art check passes without looking at the content.
 */
#include <ostream>

#include "app/FrontEnd.h"
#include "platform/HeadlessPlatform.h"

namespace fl::app {

namespace {

class NoSound : public Sound {
 public:
  void frameShown() override {}
};

}  // namespace

std::unique_ptr<Display> openDisplay(Engine&, int, int, bool, const std::string&,
                                     std::string& error) {
  error = "this build has no SDL front end";
  return nullptr;
}

std::unique_ptr<HeadlessPlatform> makeWindowPlatform() {
  return nullptr;
}

bool checkArt(const ContentDB&, std::string&) {
  return true;
}

std::unique_ptr<Sound> startSound(Engine&, const std::string&, bool, std::ostream& err) {
  err << "frostline: no sound device: this build has no SDL\n";
  // An object and not null, so the caller can go on calling frameShown().
  return std::make_unique<NoSound>();
}

}  // namespace fl::app
