#include "app/Replay.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>

#include "app/Options.h"
#include "engine/core/BoundedFile.h"
#include "engine/core/ContentJson.h"
#include "engine/core/Time.h"

namespace fl::app {

using nlohmann::json;

namespace {

json eventJson(const InputEvent& e) {
  switch (e.kind) {
    case InputEvent::Kind::Tap:
      return json::array({"tap", e.point.x, e.point.y});
    case InputEvent::Kind::Back:
      return json::array({"back"});
    case InputEvent::Kind::Press:
      return json::array({"press", e.target});
    case InputEvent::Kind::FocusLost:
      return json::array({"focus-lost"});
    case InputEvent::Kind::Confirm:
      return json::array({"confirm"});
    case InputEvent::Kind::Move:
      return json::array({"move", focusStepName(e.step)});
    case InputEvent::Kind::Pause:
      return json::array({"pause"});
  }
  return json::array();
}

// A number a float holds: converting a double beyond that range is
// undefined, not infinity.
bool isFloat(const json& j) {
  return j.is_number() && std::fabs(j.get<double>()) <= std::numeric_limits<float>::max();
}

// The events that are their name alone.
constexpr std::pair<std::string_view, InputEvent::Kind> kBareEvents[] = {
    {"back", InputEvent::Kind::Back},
    {"focus-lost", InputEvent::Kind::FocusLost},
    {"confirm", InputEvent::Kind::Confirm},
    {"pause", InputEvent::Kind::Pause},
};

std::optional<InputEvent::Kind> bareEvent(std::string_view name) {
  for (const auto& [n, kind] : kBareEvents)
    if (n == name) return kind;
  return std::nullopt;
}

bool readEvent(const json& j, InputEvent& e) {
  if (!j.is_array() || j.empty() || !j[0].is_string()) return false;
  const std::string& k = j[0].get_ref<const std::string&>();
  if (const auto kind = bareEvent(k)) {
    if (j.size() != 1) return false;
    e = {*kind, {}, {}};
    return true;
  }
  if (k == "tap" && j.size() == 3 && isFloat(j[1]) && isFloat(j[2])) {
    e = {InputEvent::Kind::Tap, {j[1].get<float>(), j[2].get<float>()}, {}};
    return true;
  }
  const bool named = j.size() == 2 && j[1].is_string();
  if (k == "move" && named) {
    e = {InputEvent::Kind::Move, {}, {}};
    return focusStepFromName(j[1].get_ref<const std::string&>(), e.step);
  }
  if (k == "press" && named) {
    e = {InputEvent::Kind::Press, {}, j[1].get<std::string>()};
    return true;
  }
  return false;
}

bool readSide(const json& j, int& side) {
  // Read wide, so a number past int's range is refused, never wrapped.
  if (!j.is_number_integer()) return false;
  // An unsigned value above INT64_MAX is clamped before the conversion, and the range check below
  // then refuses it.
  const std::int64_t v = j.is_number_unsigned() && j.get<std::uint64_t>() > INT64_MAX
                             ? INT64_MAX
                             : j.get<std::int64_t>();
  if (v < kMinScreenSide || v > kMaxScreenSide) return false;
  side = static_cast<int>(v);
  return true;
}

// `w` may already be overwritten when `h` turns out bad; the callers throw then, so the half-read
// size is never used.
bool readSize(const json& j, int& w, int& h) {
  return j.is_array() && j.size() == 2 && readSide(j[0], w) && readSide(j[1], h);
}

// The most values one field of a line (its "size", its "seed", ...) or one
// input event may hold. The largest a recording writes is a tap, four; a
// field past this can't be read as anything, so it is refused before it is
// kept, and no line costs more memory than the events it delivers.
constexpr int kMaxFieldValues = 16;

// Builds one line's object from the parser's events, keeping only what the
// reader looks at: the header's and the frame's own fields. Values under
// other keys (a later version's) are read past and dropped, the events of
// "in" become InputEvents as each one ends, and nothing is nested deeper
// than the content reader allows. So reading a line takes memory for what
// the recording keeps, whatever the line holds, and the parser's own stack
// stays short.
class LineReader final : public nlohmann::json_sax<json> {
 public:
  explicit LineReader(bool header) : header_(header) {}

  json line;                            ///< the fields kept, "in" as an empty list
  std::vector<InputEvent> events;       ///< the last "in", read
  std::optional<std::string> badEvent;  ///< the first of them that is no event
  std::string error;                    ///< why the parse stopped, when it did

  bool null() override { return scalar(nullptr); }
  bool boolean(bool v) override { return scalar(v); }
  bool number_integer(number_integer_t v) override { return scalar(v); }
  bool number_unsigned(number_unsigned_t v) override { return scalar(v); }
  bool number_float(number_float_t v, const string_t&) override { return scalar(v); }
  bool string(string_t& v) override { return scalar(std::move(v)); }
  bool binary(binary_t&) override { return stop("not a JSON object"); }

  bool start_object(std::size_t) override { return open(json::object()); }
  bool start_array(std::size_t) override { return open(json::array()); }
  bool end_object() override { return close(); }
  bool end_array() override { return close(); }

  bool key(string_t& k) override {
    Level& top = levels_.back();
    if (!top.value) return true;
    if (levels_.size() == 1) {
      // A field of the line itself: a later copy of a key replaces the
      // earlier, as it would in any JSON object.
      field_ = k;
      left_ = kMaxFieldValues;
      if (!known(k)) {
        slot_ = nullptr;
        return true;
      }
      if (k == "in") {
        events.clear();
        badEvent.reset();
      }
      slot_ = &line[k];
      *slot_ = nullptr;
      return true;
    }
    if (!spend()) return false;
    slot_ = &(*top.value)[k];
    return true;
  }

  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
    return stop("not a JSON object");
  }

 private:
  struct Level {
    json* value;          ///< null: read past, not kept
    bool events = false;  ///< the "in" list: each element is read as an event
  };

  bool known(const std::string& k) const {
    static const char* const headerKeys[] = {"recording", "format", "version",
                                             "seed",      "scene",  "size",
                                             "settings",  "ads",    "settings_damaged"};
    static const char* const frameKeys[] = {"f", "dt", "in", "size"};
    if (header_)
      return std::find(std::begin(headerKeys), std::end(headerKeys), k) != std::end(headerKeys);
    return std::find(std::begin(frameKeys), std::end(frameKeys), k) != std::end(frameKeys);
  }

  bool stop(std::string why) {
    if (error.empty()) error = std::move(why);
    return false;
  }

  bool spend() {
    if (--left_ >= 0) return true;
    return stop("\"" + field_ + "\" holds more than any recording writes there");
  }

  // Where the next value goes: null when it is read past.
  bool place(json*& where) {
    where = nullptr;
    if (levels_.empty()) return stop("not a JSON object");
    Level& top = levels_.back();
    if (!top.value) return true;
    if (top.value->is_object()) {
      where = slot_;
      slot_ = nullptr;
      return true;
    }
    if (top.events) {
      // A new event: its values are counted afresh.
      event_ = nullptr;
      where = &event_;
      left_ = kMaxFieldValues;
      return true;
    }
    if (!spend()) return false;
    top.value->push_back(nullptr);
    where = &top.value->back();
    return true;
  }

  template <class V>
  bool scalar(V&& v) {
    json* where = nullptr;
    if (!place(where)) return false;
    if (where) *where = std::forward<V>(v);
    if (where == &event_) readOneEvent();
    return true;
  }

  bool open(json&& empty) {
    if (levels_.size() >= static_cast<std::size_t>(kMaxJsonDepth))
      return stop("nested more than " + std::to_string(kMaxJsonDepth) + " deep");
    if (levels_.empty()) {
      if (!empty.is_object()) return stop("not a JSON object");
      line = std::move(empty);
      levels_.push_back({&line});
      return true;
    }
    json* where = nullptr;
    if (!place(where)) return false;
    if (where) *where = std::move(empty);
    const bool events = where && levels_.size() == 1 && field_ == "in" && where->is_array();
    levels_.push_back({where, events});
    return true;
  }

  bool close() {
    const json* closed = levels_.back().value;
    levels_.pop_back();
    if (closed && closed == &event_) readOneEvent();
    return true;
  }

  void readOneEvent() {
    InputEvent e;
    if (readEvent(event_, e))
      events.push_back(std::move(e));
    else if (!badEvent)
      badEvent = event_.dump();
    event_ = nullptr;
  }

  bool header_;
  std::vector<Level> levels_;
  json* slot_ = nullptr;  ///< the kept field or member the next value fills
  json event_;            ///< the event being read
  std::string field_;     ///< the line's field being read
  int left_ = kMaxFieldValues;
};

// Whether a frame time is one the engine can be handed: any time a float
// holds. A window that was stopped for minutes (a suspend, a debugger) hands
// over a frame as long, and the engine caps it; refusing it here would make
// the whole session unplayable.
bool isFrameTime(const json& j) {
  return isFloat(j) && j.get<double>() >= 0;
}

// Where a line's error points.
struct RecordingLine {
  const std::string& source;
  int number;
  [[noreturn]] void fail(const std::string& m) const {
    throw ReplayError(source + ":" + std::to_string(number) + ": " + m);
  }
};

void readHeaderOptions(json& j, Recording& r, const RecordingLine& at) {
  if (j.contains("size") && !readSize(j["size"], r.width, r.height)) at.fail("bad size");
  if (j.contains("settings") && j["settings"].is_string())
    r.settings = std::move(j["settings"].get_ref<std::string&>());
  if (j.contains("settings_damaged")) {
    if (!j["settings_damaged"].is_boolean())
      at.fail("malformed: \"settings_damaged\" is not true or false");
    r.settingsDamaged = j["settings_damaged"].get<bool>();
  }
  if (j.contains("ads")) {
    const auto& modes = adsModes();
    if (!j["ads"].is_string() ||
        std::find(modes.begin(), modes.end(), j["ads"].get<std::string>()) == modes.end())
      at.fail("unknown ad network " + j["ads"].dump());
    r.ads = j["ads"].get<std::string>();
  }
}

void readHeader(json& j, Recording& r, const RecordingLine& at) {
  if (j.value("recording", "") != "frostline") at.fail("not a Frostline recording");
  // Compared as JSON: reading a format beyond an int as one is undefined.
  const auto format = j.find("format");
  if (format != j.end() && !format->is_number()) at.fail("malformed: \"format\" is not a number");
  if (format == j.end() || !format->is_number_integer() || *format != 1)
    at.fail("unknown recording format");
  if (!j.contains("seed") || !j["seed"].is_number_unsigned()) at.fail("the header needs a seed");
  if (!j.contains("scene") || !j["scene"].is_string()) at.fail("the header needs a scene");
  r.seed = j["seed"].get<std::uint64_t>();
  r.scene = j["scene"].get<std::string>();
  r.version = j.value("version", "");
  readHeaderOptions(j, r, at);
}

void readFrame(LineReader& reader, Recording& r, const RecordingLine& at) {
  json& j = reader.line;
  RecordedFrame f;
  if (!j.contains("f") || !j["f"].is_number_unsigned() ||
      j["f"].get<std::uint64_t>() != r.frames.size() + 1)
    at.fail("expected frame " + std::to_string(r.frames.size() + 1));
  if (!j.contains("dt")) at.fail("a frame needs its dt");
  if (!isFrameTime(j["dt"]))
    at.fail("a frame's dt is seconds from 0 to a float's largest, not " + j["dt"].dump());
  f.dt = j["dt"].get<float>();
  if (j.contains("in")) {
    if (!j["in"].is_array()) at.fail("\"in\" must be a list of events");
    if (reader.badEvent) at.fail("bad input event " + *reader.badEvent);
    f.inputs = std::move(reader.events);
    f.inputs.shrink_to_fit();
  }
  if (j.contains("size") && !readSize(j["size"], f.width, f.height)) at.fail("bad size");
  r.frames.push_back(std::move(f));
}

}  // namespace

Recording parseRecording(const std::string& text, const std::string& source) {
  Recording r;
  int lineNo = 0;
  bool header = false;
  const auto parseLine = [&](const char* begin, const char* end) {
    const RecordingLine at{source, lineNo};
    LineReader reader(!header);
    if (!json::sax_parse(begin, end, &reader))
      at.fail(reader.error.empty() ? "not a JSON object" : reader.error);
    if (header) return readFrame(reader, r, at);
    readHeader(reader.line, r, at);
    header = true;
  };
  try {
    // One frame a line: reserved at once, so the list never holds twice
    // what it needs while it grows.
    r.frames.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')));
    for (std::size_t at = 0; at < text.size();) {
      std::size_t nl = text.find('\n', at);
      if (nl == std::string::npos) nl = text.size();
      ++lineNo;
      if (nl > at) {
        try {
          parseLine(text.data() + at, text.data() + nl);
        } catch (const json::exception& e) {
          // A field of an unexpected type deep in a line: still this line's fault.
          RecordingLine{source, lineNo}.fail("malformed: " + jsonMessage(e));
        }
      }
      at = nl + 1;
    }
  } catch (const std::bad_alloc&) {
    throw ReplayError(source + (lineNo > 0 ? ":" + std::to_string(lineNo) : std::string()) +
                      ": not enough memory to hold the recording this far");
  }
  if (!header) throw ReplayError(source + ": empty recording");
  return r;
}

Recording loadRecording(const std::string& path) {
  std::string text, why;
  try {
    if (!readFileWithin(path, file_limits::kRecording, text, why))
      throw ReplayError(path + ": can't read the recording: " + why);
  } catch (const std::bad_alloc&) {
    throw ReplayError(path + ": not enough memory to read the recording");
  }
  return parseRecording(text, path);
}

// A recording not closed (a run that failed) is still a recording of what
// was played.
RecordWriter::~RecordWriter() {
  close();
}

bool RecordWriter::open(const std::string& path, const Recording& h) {
  out_.discard();
  frames_ = 0;
  if (!out_.open(path, Replacing::RegularFile)) return false;
  json head = {{"recording", "frostline"},
               {"format", 1},
               {"version", h.version},
               {"seed", h.seed},
               {"scene", h.scene},
               {"size", {h.width, h.height}},
               {"settings", h.settings ? json(*h.settings) : json(nullptr)},
               {"ads", h.ads}};
  // Only when true, so a header says no more than it did before.
  if (h.settingsDamaged) head["settings_damaged"] = true;
  width_ = h.width;
  height_ = h.height;
  writeLine(head.dump());
  return !out_.failed();
}

// Each line goes to the file as it is made, so a session that crashes
// leaves what it played in the temporary.
void RecordWriter::writeLine(std::string line) {
  line += '\n';
  out_.append(line);
}

void RecordWriter::frame(float dt, const std::vector<InputEvent>& inputs, int width, int height) {
  if (!out_.isOpen()) return;
  // The time the engine will run, not the time the window measured: they
  // step the same, and a frame of a stopped process (minutes, days) is kept
  // as the third of a second it plays as.
  if (!(dt >= 0)) dt = 0;
  json j = {{"f", ++frames_}, {"dt", std::min(dt, Time::kMaxFrame)}};
  if (!inputs.empty()) {
    json in = json::array();
    for (const auto& e : inputs) in.push_back(eventJson(e));
    j["in"] = std::move(in);
  }
  if (width != width_ || height != height_) {
    j["size"] = {width, height};
    width_ = width;
    height_ = height;
  }
  writeLine(j.dump());
}

bool RecordWriter::close() {
  if (!out_.isOpen()) return !out_.failed();
  return out_.commit();
}

}  // namespace fl::app
