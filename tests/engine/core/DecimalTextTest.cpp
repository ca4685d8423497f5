#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>

#include "engine/core/DecimalText.h"

namespace fl {
namespace {

// The WebAssembly build reads courses and scripts with the strtod stand-in;
// it must stop where from_chars stops and land on the very same double, or
// a course would be laid out a hair apart in the browser.
TEST(DecimalText, StandInReadsAsFromCharsDoes) {
  const char* const texts[] = {
      "0",
      "-0",
      "1.5",
      "-12.25",
      ".5",
      "5.",
      "1e3",
      "1E-3",
      "2.5e+2",
      "0.1",
      "3.14159265358979323846",
      "1e308",
      "1e309",
      "-1e309",
      "4.9e-324",
      "1e-400",
      "-2e-310",
      "0x1p3",
      "-0x10",
      " 1",
      "+1",
      "",
      "-",
      "abc",
      "1.5abc",
      "1e",
      "1e+",
      "inf",
      "-inf",
      "nan",
      "infinity",
      "12,5",
      "7 ",
  };
  for (const std::string text : texts) {
    SCOPED_TRACE("'" + text + "'");
    double expected = -777, actual = -777;
    const char* first = text.data();
    const char* last = first + text.size();
    const auto want = std::from_chars(first, last, expected);
    const auto got = decimalFromCharsByStrtod(first, last, actual);
    EXPECT_EQ(int(got.ec), int(want.ec));
    EXPECT_EQ(got.ptr - first, want.ptr - first);
    if (want.ec != std::errc()) {
      EXPECT_EQ(actual, -777) << "a number it refused must leave the value alone";
    } else if (expected == expected) {
      EXPECT_EQ(std::bit_cast<std::uint64_t>(actual), std::bit_cast<std::uint64_t>(expected));
    } else {
      EXPECT_NE(actual, actual) << "nan reads as nan";
    }
  }
}

}  // namespace
}  // namespace fl
