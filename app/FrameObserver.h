#pragma once
// Everything a run does after each frame: snapshots into the trace, drawing,
// screenshots.
#include <cstdint>
#include <iosfwd>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/Options.h"

namespace fl {
class Engine;
}

namespace fl::app {

class Display;

/// Times in scripts and screenshots land on a frame whose summed fixed steps
/// fall a hair short of the round number.
inline constexpr double kTimeSlack = 1e-6;

class FrameObserver {
 public:
  /// A window shows every frame (`everyFrame`); off-screen, a frame is drawn
  /// only when a screenshot is due, since drawing changes nothing the next
  /// frame reads.
  FrameObserver(Engine& e, const Options& o, Display* display, bool everyFrame);

  /// False when a screenshot couldn't be written (reported on `err`).
  bool afterFrame(std::ostream& err);

  std::uint64_t framesDrawn() const { return drawn_; }

 private:
  bool due() const;

  Engine& engine_;
  const Options& opts_;
  Display* display_;
  bool everyFrame_;
  std::vector<Screenshot> shots_;
  std::size_t next_ = 0;
  std::uint64_t drawn_ = 0;
};

/// The snapshot line's extra members: the registry's shared values and, for
/// each watched name, the first object of that name (null when none).
void fillSnapshot(Engine& engine, const std::vector<std::string>& watch, nlohmann::json& out);

}  // namespace fl::app
