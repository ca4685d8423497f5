// Input scripts (--input): every text is a list of events in time order or an
// InputScriptError naming its line; nothing else may escape.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    const auto events = fl::app::parseInputScript(text, "fuzz");
    const auto byTime = [](const fl::app::ScriptEvent& a, const fl::app::ScriptEvent& b) {
      return a.time < b.time;
    };
    if (!std::is_sorted(events.begin(), events.end(), byTime)) std::abort();
    for (const auto& e : events) {
      if (!std::isfinite(e.time) || e.line < 1) std::abort();
      const fl::Vec2 at = fl::app::referenceToCanvas(e.reference, {540, 960});
      if (!std::isfinite(at.x) || !std::isfinite(at.y)) std::abort();
    }
  } catch (const fl::app::InputScriptError& e) {
    if (e.line() < 1) std::abort();
  }
  return 0;
}
