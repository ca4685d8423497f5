/*
 * Turns script text into a list of timed events and later feeds them to the engine's input.
 * parseInputScript() cuts the text into lines, readLine() reads the time and the kind and hands
 * the remainder to the reader for that kind, and the first bad line throws with its number. Keys
 * and buttons are resolved to game commands while parsing, so a name with no use fails there and
 * not in the middle of a run. InputScriptPlayer then walks the sorted list with one index that
 * only moves forward.
 */
#include "app/InputScript.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

#include "engine/core/BoundedFile.h"
#include "engine/core/DecimalText.h"
#include "engine/input/KeyMap.h"

namespace fl::app {

namespace {

// Also drops '\r', so a script with CRLF line ends reads the same as one without.
std::string_view trim(std::string_view s) {
  const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
  return s;
}

// Splits off the next whitespace-separated word.
std::string_view word(std::string_view& rest) {
  rest = trim(rest);
  std::size_t n = 0;
  while (n < rest.size() && rest[n] != ' ' && rest[n] != '\t') ++n;
  std::string_view w = rest.substr(0, n);
  rest = trim(rest.substr(n));
  return w;
}

}  // namespace

// The whole text has to be used up: "1.5s" stops at the 's' and is refused, and so is a lone "+",
// which leaves nothing to read.
bool parseDecimal(std::string_view s, double& out) {
  if (s.empty()) return false;
  // from_chars rejects a leading '+', which hand-written scripts do use.
  if (s.front() == '+') s.remove_prefix(1);
  const char* end = s.data() + s.size();
  auto [p, ec] = decimalFromChars(s.data(), end, out);
  return ec == std::errc() && p == end && std::isfinite(out);
}

namespace {

// Lower-cases only `a`, so `b` has to be given in lower case.
bool sameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != b[i]) return false;
  return true;
}

// None falls out of the switch to Tap, so the caller has to refuse None first, as
// readKeyOrButton() does; otherwise a key with no use would press the screen.
InputEvent::Kind eventKindOf(const KeyCommand& c) {
  switch (c.kind) {
    case KeyCommand::Kind::Confirm:
      return InputEvent::Kind::Confirm;
    case KeyCommand::Kind::Move:
      return InputEvent::Kind::Move;
    case KeyCommand::Kind::Back:
      return InputEvent::Kind::Back;
    case KeyCommand::Kind::Pause:
      return InputEvent::Kind::Pause;
    case KeyCommand::Kind::None:
      break;
  }
  return InputEvent::Kind::Tap;
}

}  // namespace

namespace {

// Where a line's error points.
struct ScriptLine {
  const std::string& source;
  int number;
  [[noreturn]] void fail(const std::string& m) const { throw InputScriptError(source, number, m); }
};

void readTap(std::string_view rest, const ScriptLine& at, ScriptEvent& e) {
  e.kind = InputEvent::Kind::Tap;
  // Keeps the default reference, (540, 960), the middle of the 1080 x 1920 mock-up.
  if (rest.empty()) return;
  // The words are taken in order, X before Y. With only one number `ys` is empty, which
  // parseDecimal() refuses.
  const std::string_view xs = word(rest), ys = word(rest);
  double x = 0, y = 0;
  if (!parseDecimal(xs, x) || !parseDecimal(ys, y))
    at.fail("a tap takes no position or both X and Y, as numbers");
  if (!rest.empty()) at.fail("unexpected '" + std::string(rest) + "' after the tap position");
  // Converting a double beyond a float's range is undefined, not infinity.
  constexpr double kMax = std::numeric_limits<float>::max();
  if (std::fabs(x) > kMax || std::fabs(y) > kMax) at.fail("the tap position is out of range");
  e.reference = {float(x), float(y)};
}

void readKeyOrButton(std::string_view kind, std::string_view rest, const ScriptLine& at,
                     ScriptEvent& e) {
  const std::string name(rest);
  if (name.empty()) at.fail(std::string(kind) + " needs the name of a " + std::string(kind));
  KeyCommand c;
  if (kind == "button") {
    c = commandForButton(name);
  } else {
    // "shift+tab": the one modifier a key here means anything with.
    constexpr std::string_view kShift = "shift+";
    const std::string_view n = name;
    // The size test asks for at least one character after the prefix, so a bare "shift+" is looked
    // up whole. "Shift+Tab" becomes "Tab" with shift set.
    const bool shift = n.size() > kShift.size() && sameLetters(n.substr(0, kShift.size()), kShift);
    c = commandForKey(shift ? n.substr(kShift.size()) : n, shift);
  }
  if (c.kind == KeyCommand::Kind::None)
    at.fail("the " + std::string(kind) + " '" + name + "' does nothing in the game");
  e.kind = eventKindOf(c);
  e.step = c.step;
}

// A word that stands alone: nothing may follow it on the line.
void readBare(InputEvent::Kind k, std::string_view kind, std::string_view rest,
              const ScriptLine& at, ScriptEvent& e) {
  e.kind = k;
  if (!rest.empty()) at.fail("unexpected '" + std::string(rest) + "' after " + std::string(kind));
}

// One line without its comment and not blank: the time, the kind of event and
// what that kind takes.
ScriptEvent readLine(std::string_view rest, const ScriptLine& at) {
  ScriptEvent e;
  e.line = at.number;
  const std::string_view t = word(rest);
  if (!parseDecimal(t, e.time)) at.fail("expected a time in seconds, got '" + std::string(t) + "'");
  if (e.time < 0) at.fail("a time can't be negative");
  const std::string_view kind = word(rest);
  if (kind == "tap") {
    readTap(rest, at, e);
  } else if (kind == "back") {
    readBare(InputEvent::Kind::Back, kind, rest, at, e);
  } else if (kind == "press") {
    e.kind = InputEvent::Kind::Press;
    if (rest.empty()) at.fail("press needs the name of an object");
    // Spaces inside the name are kept, but a '#' can't be part of it: the comment was cut off
    // before this line was read.
    e.name = std::string(rest);
  } else if (kind == "focus-lost") {
    readBare(InputEvent::Kind::FocusLost, kind, rest, at, e);
  } else if (kind == "key" || kind == "button") {
    readKeyOrButton(kind, rest, at, e);
  } else if (kind.empty()) {
    at.fail("expected tap, back, press, focus-lost, key or button after the time");
  } else {
    at.fail("unknown event '" + std::string(kind) +
            "' (expected tap, back, press, focus-lost, key or button)");
  }
  return e;
}

}  // namespace

std::vector<ScriptEvent> parseInputScript(std::string_view text, const std::string& source) {
  std::vector<ScriptEvent> events;
  int lineNo = 0;
  std::size_t pos = 0;
  while (pos < text.size()) {
    // Counted before any line is skipped, so blank and comment lines keep the numbers in errors
    // true to the file.
    ++lineNo;
    const std::size_t nl = text.find('\n', pos);
    std::string_view line = text.substr(pos, nl == std::string_view::npos ? nl : nl - pos);
    pos = nl == std::string_view::npos ? text.size() : nl + 1;
    if (const std::size_t hash = line.find('#'); hash != std::string_view::npos)
      line = line.substr(0, hash);
    const std::string_view rest = trim(line);
    if (rest.empty()) continue;
    events.push_back(readLine(rest, ScriptLine{source, lineNo}));
  }
  // pushDue() stops at the first event still to come, so it relies on this order: an early event
  // behind a later one would be held back.
  std::stable_sort(events.begin(), events.end(),
                   [](const ScriptEvent& a, const ScriptEvent& b) { return a.time < b.time; });
  return events;
}

std::vector<ScriptEvent> loadInputScript(const std::string& path) {
  std::string text, why;
  if (!readFileWithin(path, file_limits::kInputScript, text, why))
    throw InputScriptError(path, 0, "can't read the input script: " + why);
  return parseInputScript(text, path);
}

// Takes the fraction of the mock-up and flips y. On a 720 x 1600 canvas, (270, 480) is a quarter
// across and a quarter down, which gives x = 180 and y = 0.75 * 1600 = 1200.
Vec2 referenceToCanvas(Vec2 r, Vec2 canvas) {
  return {r.x / 1080.0f * canvas.x, (1.0f - r.y / 1920.0f) * canvas.y};
}

// When a frame passes several events, they all go in during the one call, in list order. Taps are
// converted here and not while parsing, so each uses the canvas size of the frame it lands on.
void InputScriptPlayer::pushDue(double frameTime, Input& input, Vec2 canvasSize) {
  // A fixed step sums to a hair under a round time (30 * 1/60 < 0.5), and a
  // script that says 0.5 means that frame.
  constexpr double kSlack = 1e-6;
  while (next_ < events_.size() && events_[next_].time <= frameTime + kSlack) {
    const ScriptEvent& e = events_[next_++];
    switch (e.kind) {
      case InputEvent::Kind::Tap:
        input.pushTap(referenceToCanvas(e.reference, canvasSize));
        break;
      case InputEvent::Kind::Back:
        input.pushBack();
        break;
      case InputEvent::Kind::Press:
        input.pushPress(e.name);
        break;
      case InputEvent::Kind::FocusLost:
        input.pushFocusLost();
        break;
      case InputEvent::Kind::Confirm:
        input.pushConfirm();
        break;
      case InputEvent::Kind::Move:
        input.pushMove(e.step);
        break;
      case InputEvent::Kind::Pause:
        input.pushPause();
        break;
    }
  }
}

}  // namespace fl::app
