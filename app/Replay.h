#pragma once
// Recorded sessions: what the player did, so that a headless run can play it
// back frame for frame and reach the same trace. A recording is JSON lines:
//
//   {"recording": "frostline", "format": 1, "version": "0.1.0", "seed": 42,
//    "scene": "splash", "size": [540, 960], "settings": "<file text>" | null,
//    "ads": "card"}
//   {"f": 1, "dt": 0.016666668}
//   {"f": 2, "dt": 0.017, "in": [["tap", 540.0, 960.0], ["back"], ["press", "Ok"]]}
//   {"f": 3, "dt": 0.016, "size": [720, 1280]}
//   {"f": 4, "dt": 0, "in": [["focus-lost"]]}
//
// One line per frame, in order from 1: the frame time handed to
// Engine::step, as the engine caps it (before it scales it), the input events
// delivered in that frame (taps in canvas units), and the screen size when
// it changed before that frame. A window that loses focus or is hidden runs
// one frame of dt 0 that delivers ["focus-lost"], so the game's pause on it
// is part of what a replay does. The header keeps the settings as the game
// read them at the start (in the file's format; null when there were none to
// read, and "settings_damaged": true when the file was set aside as
// damaged), so a replay starts from the player's progress, and the ad
// network the session had (the in-house card when the header has none), so
// its adverts answer as they did.
//
// The reader takes any frame time a float holds (older recordings kept the
// window's own, uncapped), and bounds what a line may cost: nesting as deep
// as content allows, and only the fields above are kept, so memory follows
// the frames and events read, not the text.
#include <cstdint>
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/AtomicFile.h"
#include "engine/input/Input.h"

namespace fl::app {

struct RecordedFrame {
  float dt = 0;
  std::vector<InputEvent> inputs;
  int width = 0, height = 0;  ///< 0: unchanged
};

struct Recording {
  std::uint64_t seed = 1;
  std::string scene;
  std::string version;
  int width = 540, height = 960;
  std::optional<std::string> settings;
  /// The session's settings file was damaged and set aside at the start.
  bool settingsDamaged = false;
  std::string ads = "card";
  std::vector<RecordedFrame> frames;
};

/// A recording that can't be read; what() names the file and line.
class ReplayError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// Parses recording text; `source` names it in errors. Throws ReplayError.
Recording parseRecording(const std::string& text, const std::string& source = "recording");
Recording loadRecording(const std::string& path);

/// Writes a recording as the session goes, one flushed line per frame, so a
/// crash loses at most the frame it happened in.
class RecordWriter {
 public:
  RecordWriter() = default;
  ~RecordWriter();
  RecordWriter(const RecordWriter&) = delete;
  RecordWriter& operator=(const RecordWriter&) = delete;

  /// Starts the file and writes the header (frames stay empty). False when
  /// the file can't be written. Until close() the recording grows under a
  /// temporary name beside the path, so a recording cut short by a full disk
  /// never stands under the name; a crashed session leaves the temporary.
  bool open(const std::string& path, const Recording& header);
  bool isOpen() const { return out_.isOpen(); }
  /// The step about to run (numbered from 1 in the file; one step may run
  /// several engine frames): its real dt, the events it will deliver, and the
  /// current screen size (written only when it changed).
  void frame(float dt, const std::vector<InputEvent>& inputs, int width, int height);
  /// Finishes the file under its name. False when any write failed (nothing
  /// is then left under the name or beside it); error() says why.
  bool close();
  bool failed() const { return out_.failed(); }
  /// The step and file that failed, and why; empty while all is well.
  std::string error() const { return out_.failed() ? out_.error().text() : std::string(); }

 private:
  void writeLine(std::string line);

  AtomicOutput out_;
  int width_ = 0, height_ = 0;
  std::uint64_t frames_ = 0;
};

}  // namespace fl::app
