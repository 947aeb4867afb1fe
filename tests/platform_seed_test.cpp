// The seed the window test fixes its problems with: any 64-bit number, in digits.

#include <gtest/gtest.h>

#include "platform/Random.h"

namespace {

TEST(Seed, AnyUnsigned64BitNumberInDigitsIsASeedAndNothingElseIs) {
  struct Case {
    const char* text;
    std::optional<std::uint64_t> seed;
  };
  // Leading zeros do not count against the size of the number, so a limit on the count of digits
  // would not decide these. The largest is 18446744073709551615, 2^64 - 1; one more must give no
  // seed instead of wrapping round to 0.
  const Case cases[] = {
      {"0", 0},
      {"20261229", 20261229},
      {"9999999999999999999", 9999999999999999999ull},
      {"18446744073709551615", 18446744073709551615ull},
      {"00018446744073709551615", 18446744073709551615ull},
      {"18446744073709551616", std::nullopt},
      {"99999999999999999999", std::nullopt},
      {"", std::nullopt},
      {"-1", std::nullopt},
      {"+1", std::nullopt},
      {" 1", std::nullopt},
      {"1 ", std::nullopt},
      {"0x10", std::nullopt},
      {"12abc", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::seedFromText(c.text), c.seed) << '"' << c.text << '"';
}

}  // namespace
