#include "app/Replay.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/Options.h"
#include "engine/core/BoundedFile.h"
#include "engine/core/ContentJson.h"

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
  }
  return json::array();
}

// A number a float holds: converting a double beyond that range is
// undefined, not infinity.
bool isFloat(const json& j) {
  return j.is_number() && std::fabs(j.get<double>()) <= std::numeric_limits<float>::max();
}

bool readEvent(const json& j, InputEvent& e) {
  if (!j.is_array() || j.empty() || !j[0].is_string()) return false;
  const std::string& k = j[0].get_ref<const std::string&>();
  if (k == "tap" && j.size() == 3 && isFloat(j[1]) && isFloat(j[2])) {
    e = {InputEvent::Kind::Tap, {j[1].get<float>(), j[2].get<float>()}, {}};
    return true;
  }
  if (k == "back" && j.size() == 1) {
    e = {InputEvent::Kind::Back, {}, {}};
    return true;
  }
  if (k == "focus-lost" && j.size() == 1) {
    e = {InputEvent::Kind::FocusLost, {}, {}};
    return true;
  }
  if (k == "press" && j.size() == 2 && j[1].is_string()) {
    e = {InputEvent::Kind::Press, {}, j[1].get<std::string>()};
    return true;
  }
  return false;
}

bool readSide(const json& j, int& side) {
  // Read wide, so a number past int's range is refused, never wrapped.
  if (!j.is_number_integer()) return false;
  const std::int64_t v = j.is_number_unsigned() && j.get<std::uint64_t>() > INT64_MAX
                             ? INT64_MAX
                             : j.get<std::int64_t>();
  if (v < kMinScreenSide || v > kMaxScreenSide) return false;
  side = static_cast<int>(v);
  return true;
}

bool readSize(const json& j, int& w, int& h) {
  return j.is_array() && j.size() == 2 && readSide(j[0], w) && readSide(j[1], h);
}

// Longer than any frame the desktop loop records (it caps a frame's time).
constexpr double kMaxFrameSeconds = 60;

}  // namespace

Recording parseRecording(const std::string& text, const std::string& source) {
  Recording r;
  std::istringstream in(text);
  std::string line;
  int lineNo = 0;
  bool header = false;
  const auto fail = [&](const std::string& m) {
    throw ReplayError(source + ":" + std::to_string(lineNo) + ": " + m);
  };
  const auto parseLine = [&](const std::string& lineText) {
    json j = json::parse(lineText, nullptr, false);
    if (j.is_discarded() || !j.is_object()) fail("not a JSON object");
    if (!header) {
      if (j.value("recording", "") != "frostline") fail("not a Frostline recording");
      // Compared as JSON: reading a format beyond an int as one is undefined.
      const auto format = j.find("format");
      if (format != j.end() && !format->is_number()) fail("malformed: \"format\" is not a number");
      if (format == j.end() || !format->is_number_integer() || *format != 1)
        fail("unknown recording format");
      if (!j.contains("seed") || !j["seed"].is_number_unsigned()) fail("the header needs a seed");
      if (!j.contains("scene") || !j["scene"].is_string()) fail("the header needs a scene");
      r.seed = j["seed"].get<std::uint64_t>();
      r.scene = j["scene"].get<std::string>();
      r.version = j.value("version", "");
      if (j.contains("size") && !readSize(j["size"], r.width, r.height)) fail("bad size");
      if (j.contains("settings") && j["settings"].is_string())
        r.settings = j["settings"].get<std::string>();
      if (j.contains("ads")) {
        const auto& modes = adsModes();
        if (!j["ads"].is_string() ||
            std::find(modes.begin(), modes.end(), j["ads"].get<std::string>()) == modes.end())
          fail("unknown ad network " + j["ads"].dump());
        r.ads = j["ads"].get<std::string>();
      }
      header = true;
      return;
    }
    RecordedFrame f;
    if (!j.contains("f") || !j["f"].is_number_unsigned() ||
        j["f"].get<std::uint64_t>() != r.frames.size() + 1)
      fail("expected frame " + std::to_string(r.frames.size() + 1));
    if (!j.contains("dt") || !j["dt"].is_number() || !(j["dt"].get<double>() >= 0) ||
        j["dt"].get<double>() > kMaxFrameSeconds)
      fail("a frame needs its dt");
    f.dt = j["dt"].get<float>();
    if (j.contains("in")) {
      if (!j["in"].is_array()) fail("\"in\" must be a list of events");
      for (const auto& e : j["in"]) {
        InputEvent ev;
        if (!readEvent(e, ev)) fail("bad input event " + e.dump());
        f.inputs.push_back(std::move(ev));
      }
    }
    if (j.contains("size") && !readSize(j["size"], f.width, f.height)) fail("bad size");
    r.frames.push_back(std::move(f));
  };
  while (std::getline(in, line)) {
    ++lineNo;
    if (line.empty()) continue;
    try {
      parseLine(line);
    } catch (const json::exception& e) {
      // A field of an unexpected type deep in a line: still this line's fault.
      fail("malformed: " + jsonMessage(e));
    }
  }
  if (!header) throw ReplayError(source + ": empty recording");
  return r;
}

Recording loadRecording(const std::string& path) {
  std::string text, why;
  if (!readFileWithin(path, file_limits::kRecording, text, why))
    throw ReplayError(path + ": can't read the recording: " + why);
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
  json j = {{"f", ++frames_}, {"dt", dt}};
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
