#include "engine/core/DecimalText.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

namespace fl {

std::from_chars_result decimalFromCharsByStrtod(const char* first, const char* last, double& out) {
  const std::from_chars_result none{first, std::errc::invalid_argument};
  const char* p = first;
  if (p != last && *p == '-') ++p;
  if (p == last) return none;
  const int lead = std::tolower(static_cast<unsigned char>(*p));
  if (!std::isdigit(lead) && lead != '.' && lead != 'i' && lead != 'n') return none;
  // A copy: strtod wants the text to end, and the range needn't.
  std::string text(first, last);
  // strtod would read "0x1p3" as hexadecimal; from_chars reads its "0".
  const std::size_t at = std::size_t(p - first);
  if (at + 1 < text.size() && text[at] == '0' && (text[at + 1] == 'x' || text[at + 1] == 'X'))
    text.resize(at + 1);
  errno = 0;
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  if (end == text.c_str()) return none;
  const char* stop = first + (end - text.c_str());
  // strtod says ERANGE for a subnormal too, which from_chars reads.
  if (errno == ERANGE && (value == 0 || std::isinf(value)))
    return {stop, std::errc::result_out_of_range};
  out = value;
  return {stop, std::errc()};
}

std::from_chars_result decimalFromChars(const char* first, const char* last, double& out) {
#if defined(__cpp_lib_to_chars)
  return std::from_chars(first, last, out);
#else
  return decimalFromCharsByStrtod(first, last, out);
#endif
}

}  // namespace fl
