#pragma once
// A session of the autoplay player over a range of stages: it looks at each
// frame (AutoplayEyes), decides (AutoplayPlayer) and acts only as a player
// does, with taps on the screen and presses of the panels' buttons queued as
// input for the next frame, through its hands (AutoplayHands). It presses OK on the tutorials,
// Later on the rating prompt, Give up on the continue offer (Continue with `takeContinue`), Next
// after a clear and Retry after a game over, until the last stage is cleared or a stage is lost
// `attempts` times.
//
// With `loopFor` set it plays on instead, round and round the stages, for
// that long: after the last stage is cleared, and after a stage is lost
// `attempts` times, the session (not the player) starts the next stage
// afresh the way the program's --from starts one: the stage is stored in the
// settings and the game scene loaded again. Within a round the game goes
// from stage to stage by its own Next and Retry, as a player's would.
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tools/AutoplayHands.h"

namespace fl {
class Engine;
}

namespace fl::app {

struct AttemptResult {
  bool cleared = false;
  std::string ended;  ///< how a lost attempt ended, in a player's words
  double seconds = 0;
  int gifts = 0, hits = 0, grabsSurvived = 0, trapsSurvived = 0, continues = 0;
  float energy = 0;  ///< left on the bar when it ended, 0..1
};

struct StageResult {
  int stage = 0;
  bool cleared = false;
  std::vector<AttemptResult> attempts;
};

struct AutoplayReport {
  std::uint64_t seed = 0;
  int from = 1, to = 100, attemptsAllowed = 5;
  /// Plays of a stage in the order they happened; a long run plays a stage
  /// again in each round, so a stage may come up more than once.
  std::vector<StageResult> stages;
  double loopFor = 0;  ///< the long run's length in run seconds; 0: once through
  int rounds = 0;      ///< long run: times the last stage was passed
  /// Heap bytes the report itself took as it grew, by the session's
  /// `heapProbe`, so that a long run's heap figure can leave them out.
  std::int64_t heldBytes = 0;
  /// Once through: every stage from..to cleared. Long run: every play cleared.
  bool allCleared() const;
};

struct AutoplaySettings {
  int from = 1, to = 100, attempts = 5;
  bool takeContinue = false;
  /// Whose hands play: the perfect player's, or a person's (AutoplayHands.h),
  /// whose reaction times and slips are drawn from `handsSeed`.
  Hands hands = Hands::Perfect;
  std::uint64_t handsSeed = 1;
  /// Game seconds an attempt may last before the session gives up on it.
  double attemptLimit = 600;
  double fps = 60;
  /// Run seconds (frames times the frame time) to play round and round the
  /// stages for; 0 plays them once.
  double loopFor = 0;
  /// Reads the heap in use (LongRun.h), to count what the report takes;
  /// null: not counted.
  std::uint64_t (*heapProbe)() = nullptr;
  /// Long run: called when the session starts a stage afresh; the new game
  /// is there after the coming step.
  std::function<void(int stage)> startedAfresh;
  /// Called just before every frame's step.
  std::function<void()> beforeStep;
  /// Called after every frame; false stops the session (a failed write).
  std::function<bool()> afterFrame;
};

/// Runs the session on an engine whose game scene is loaded. `progress`, if
/// not null, hears one line per stage. False when the session couldn't go on
/// (an attempt that never ended, a failed write); true when it ended by
/// clearing the last stage or by losing a stage `attempts` times: the report
/// says which.
bool playStages(Engine& engine, const AutoplaySettings& s, AutoplayReport& report,
                std::ostream* progress);

/// The report as JSON, and as its text.
nlohmann::json reportObject(const AutoplayReport& r);
std::string reportJson(const AutoplayReport& r);
/// Attempts and time per stage as a PNG; false with `error` when it can't.
bool drawReportChart(const AutoplayReport& r, const std::string& artDir, const std::string& path,
                     std::string& error);
/// report.json → report.png (any other name gets .png added).
std::string chartPathFor(const std::string& reportPath);

}  // namespace fl::app
