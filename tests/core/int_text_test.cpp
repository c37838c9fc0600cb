/*
 * Fixes which texts tk::StrToInt reads as 32-bit integers and which it refuses, using one table of
 * each kind. An accepted text comes with its value; a refused one needs no more than itself,
 * because the error must quote it whole. Shorter tests cover the way back to decimal text and an
 * addition that wraps.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "toolkit/core/errors.h"
#include "toolkit/core/int_text.h"

namespace {

struct Accepted {
  std::string text;
  std::int32_t value;
};

class StrToIntAccepts : public testing::TestWithParam<Accepted> {};

TEST_P(StrToIntAccepts, ReadsValue) { EXPECT_EQ(tk::StrToInt(GetParam().text), GetParam().value); }

// Blanks or tabs may come first, then one sign, then a radix mark: $, x or 0x for hexadecimal, %
// for binary, & for octal. Marked digits may fill all 32 bits, and the sign is applied to the
// result with wrapping: $FFFFFFFF is -1, so -$FFFFFFFF is 1, while -$80000000 stays INT32_MIN. The
// last two cases are exactly 255 characters long.
INSTANTIATE_TEST_SUITE_P(
    Rules, StrToIntAccepts,
    testing::Values(Accepted{"0", 0}, Accepted{"42", 42}, Accepted{"-7", -7}, Accepted{"+7", 7},
                    Accepted{"-0", 0}, Accepted{" 42", 42}, Accepted{"\t \t42", 42},
                    Accepted{"  -13", -13}, Accepted{"000123", 123},
                    Accepted{"2147483647", 2147483647}, Accepted{"-2147483648", INT32_MIN},
                    Accepted{"0000000000002147483647", 2147483647}, Accepted{"$2A", 42},
                    Accepted{"x2a", 42}, Accepted{"X2A", 42}, Accepted{"0x2A", 42},
                    Accepted{"0XfF", 255}, Accepted{"-$10", -16}, Accepted{"+$10", 16},
                    Accepted{" $ff", 255}, Accepted{"$FFFFFFFF", -1},
                    Accepted{"$80000000", INT32_MIN}, Accepted{"$7FFFFFFF", 2147483647},
                    Accepted{"-$FFFFFFFF", 1}, Accepted{"-$80000000", INT32_MIN},
                    Accepted{"$00000000FFFFFFFF", -1}, Accepted{"%101", 5}, Accepted{"-%11", -3},
                    Accepted{"%11111111111111111111111111111111", -1}, Accepted{"&17", 15},
                    Accepted{"&37777777777", -1}, Accepted{"-&10", -8},
                    Accepted{std::string(254, ' ') + "9", 9}, Accepted{std::string(255, '0'), 0}));

class StrToIntRejects : public testing::TestWithParam<std::string> {};

TEST_P(StrToIntRejects, FailsNamingTheWholeText) {
  const std::string& text = GetParam();
  try {
    tk::StrToInt(text);
    // Reached only if no exception came; one of another type is not caught below and fails the
    // test as well.
    FAIL() << "accepted \"" << text << "\"";
  } catch (const tk::EConvertError& e) {
    EXPECT_EQ(std::string(e.what()), "\"" + text + "\" is an invalid integer");
  }
}

// Unmarked decimals must fit the signed range, so 2147483648 fails although $80000000 is accepted.
// A binary 1 with 32 zeros needs a 33rd bit. The two padded cases have 256 characters and fail by
// length alone, as their values would fit.
INSTANTIATE_TEST_SUITE_P(Rules, StrToIntRejects,
                         testing::Values("", " ", "-", "+", "$", "-$", "0x", "x", "%", "&", "42 ",
                                         "4 2", "abc", "12a", "--1", "+-1", "-+1", " - 1", "$$1",
                                         "0x$1", "$0x1", "1.0", "1e3", "%102", "&8", "$G",
                                         "2147483648", "-2147483649", "99999999999999999999",
                                         "$100000000", "%1" + std::string(32, '0'), "&40000000000",
                                         "\n42", "42\n", std::string(256, '0'),
                                         std::string(255, ' ') + "1", "\xd0\x98", "١٢"));

TEST(IntToStr, WritesPlainDecimal) {
  EXPECT_EQ(tk::IntToStr(0), "0");
  EXPECT_EQ(tk::IntToStr(-3), "-3");
  EXPECT_EQ(tk::IntToStr(2600), "2600");
  // The smallest value has no positive counterpart in 32 bits, so negating it first and then
  // writing digits would not work in that type.
  EXPECT_EQ(tk::IntToStr(INT32_MIN), "-2147483648");
  EXPECT_EQ(tk::IntToStr(INT32_MAX), "2147483647");
}

TEST(WrappingAdd, WrapsAtTheThirtyTwoBitLimits) {
  EXPECT_EQ(tk::WrappingAdd(INT32_MAX, 1), INT32_MIN);
  // The true sum is -2147483650; adding 4294967296 brings it back into range as 2147483646.
  EXPECT_EQ(tk::WrappingAdd(-2147483647, -3), 2147483646);
  EXPECT_EQ(tk::WrappingAdd(INT32_MIN, -1), INT32_MAX);
  EXPECT_EQ(tk::WrappingAdd(5, -3), 2);
}

}  // namespace
