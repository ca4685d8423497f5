#pragma once
// Scripted input for headless runs: one event a line,
//
//   TIME tap [X Y]    a pointer press at X, Y in UI reference coordinates
//                     (1080 x 1920, origin at the TOP-left, as a designer
//                     measures a mock-up); without X Y the screen centre
//   TIME back         the back key
//   TIME press NAME   the first active button on the object NAME or under
//                     it; NAME is the rest of the line, so it may hold spaces
//   TIME focus-lost   the window loses focus or is hidden (the game pauses)
//   TIME key NAME     a key going down, by SDL's name for it ("space",
//                     "return", "up", "tab", "shift+tab", "escape", "p");
//                     it does what it does in the window
//   TIME button NAME  a gamepad button going down, by SDL's name ("a", "b",
//                     "start", "dpup", "dpdown", "dpleft", "dpright")
//
// TIME is in seconds since the run started (not slowed by the time scale, so
// a script can still tap a paused game's panel). `#` starts a comment;
// blank lines are skipped. Events keep file order among equal times; the
// script need not be sorted.
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/Input.h"

namespace fl::app {

struct ScriptEvent {
  double time = 0;
  InputEvent::Kind kind = InputEvent::Kind::Tap;
  Vec2 reference{540, 960};          ///< Tap: reference coordinates, top-left origin
  std::string name;                  ///< Press
  FocusStep step = FocusStep::Next;  ///< Move (from a key or button)
  int line = 0;
};

/// A malformed line; what() reads "<source>:<line>: <problem>".
class InputScriptError : public std::runtime_error {
 public:
  InputScriptError(const std::string& source, int line, const std::string& message)
      : std::runtime_error(source + ":" + std::to_string(line) + ": " + message), line_(line) {}
  int line() const { return line_; }

 private:
  int line_;
};

/// A number as scripts and the command line write their times: decimal, with
/// an optional sign and exponent, finite, and nothing around it (no hex, no
/// spaces, no "inf").
bool parseDecimal(std::string_view s, double& out);

/// Parses script text; events sorted by time (stable). `source` names the
/// script in errors. Throws InputScriptError.
std::vector<ScriptEvent> parseInputScript(std::string_view text,
                                          const std::string& source = "input");
/// Reads and parses a file; a file that can't be read is an error on line 0.
std::vector<ScriptEvent> loadInputScript(const std::string& path);

/// Reference coordinates (top-left origin) to canvas units (bottom-left
/// origin) on a canvas of `canvasSize`: the same fraction of the screen, so
/// the mock-up's centre is the screen's centre on any aspect.
Vec2 referenceToCanvas(Vec2 reference, Vec2 canvasSize);

/// Feeds a parsed script to an engine's input, frame by frame.
class InputScriptPlayer {
 public:
  explicit InputScriptPlayer(std::vector<ScriptEvent> events) : events_(std::move(events)) {}
  /// Pushes every event whose time is at or before `frameTime`, the time the
  /// coming frame will reach.
  void pushDue(double frameTime, Input& input, Vec2 canvasSize);
  bool done() const { return next_ >= events_.size(); }

 private:
  std::vector<ScriptEvent> events_;
  std::size_t next_ = 0;
};

}  // namespace fl::app
