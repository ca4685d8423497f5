// The stored settings file, as a hostile or damaged disk would hand it over:
// every text either parses or is refused, and what parses is written back as
// a file that reads as the same values.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/settings/Settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto values = fl::Settings::parse(text);
  if (!values) return 0;
  const std::string written = fl::Settings::serialize(*values);
  const auto again = fl::Settings::parse(written);
  if (!again || *again != *values) std::abort();
  return 0;
}
