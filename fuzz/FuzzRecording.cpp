// Recordings (--replay): every text is a recording or a ReplayError naming
// the file and line; nothing else may escape.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>

#include "app/Replay.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
    const fl::app::Recording r = fl::app::parseRecording(text, "fuzz");
    if (r.width <= 0 || r.height <= 0) std::abort();
    for (const auto& f : r.frames) {
      if (!(f.dt >= 0) || !std::isfinite(f.dt)) std::abort();
      if (f.width < 0 || f.height < 0) std::abort();
      for (const auto& e : f.inputs)
        if (!std::isfinite(e.point.x) || !std::isfinite(e.point.y)) std::abort();
    }
  } catch (const fl::app::ReplayError&) {
  }
  return 0;
}
