/*
 * Tests two decimal readers: numparse, which accepts a whole signed number surrounded by optional
 * blanks and reports too-big or not-a-number otherwise, and plainDecimal, which reads a leading
 * number with no range check.
 */
#include "io/numparse.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace voq {
namespace {

struct Reading {
  const char* text;
  NumberReading kind;
  std::int32_t value;  // only for kNumber
};

TEST(Numparse, AcceptsWholeNumbersBelowTheLimitAndNothingElse) {
  // The accepted magnitude ends at 2147483639; ten-digit values from 2147483640 up and any longer
  // digit strings are too big, while blanks, tabs and line ends may sit around the sign and the
  // digits.
  const Reading cases[] = {
      {"0", NumberReading::kNumber, 0},
      {"2147483639", NumberReading::kNumber, 2147483639},
      {"-2147483639", NumberReading::kNumber, -2147483639},
      {" + 7 ", NumberReading::kNumber, 7},
      {"\t-\t12\r\n", NumberReading::kNumber, -12},
      {"007", NumberReading::kNumber, 7},
      // Nine digits stop at the limit only when a tenth digit follows.
      {"214748364", NumberReading::kNumber, 214748364},
      {"2147483640", NumberReading::kTooBig, 0},
      {"-2147483640", NumberReading::kTooBig, 0},
      {"99999999999999999999", NumberReading::kTooBig, 0},
      {"", NumberReading::kNotANumber, 0},
      {"   ", NumberReading::kNotANumber, 0},
      {"-", NumberReading::kNotANumber, 0},
      {"12x", NumberReading::kNotANumber, 0},
      {"--5", NumberReading::kNotANumber, 0},
      {"1 2", NumberReading::kNotANumber, 0},
      {"\\$5", NumberReading::kNotANumber, 0},
  };
  for (const Reading& c : cases) {
    // Seeded with -1 so a rejected reading can be seen to leave the output untouched.
    std::int32_t value = -1;
    EXPECT_EQ(numparse(c.text, value), c.kind) << '"' << c.text << '"';
    if (c.kind == NumberReading::kNumber) {
      EXPECT_EQ(value, c.value) << '"' << c.text << '"';
    } else {
      EXPECT_EQ(value, -1) << "value changed for \"" << c.text << '"';
    }
  }
}

TEST(PlainDecimal, TakesTheLeadingNumberAndWrapsWithoutARangeCheck) {
  EXPECT_EQ(plainDecimal("12abc"), 12);
  EXPECT_EQ(plainDecimal(" \t-34 5"), -34);
  EXPECT_EQ(plainDecimal("+8"), 8);
  EXPECT_EQ(plainDecimal("abc"), 0);
  EXPECT_EQ(plainDecimal("- 5"), 0);
  EXPECT_EQ(plainDecimal("\n5"), 0);  // only blanks and tabs lead
  // Values wrap modulo 2^32: 2147483648 becomes INT32_MIN, and 4294967297 is 2^32 + 1, so it reads
  // as 1.
  EXPECT_EQ(plainDecimal("2147483648"), INT32_MIN);
  EXPECT_EQ(plainDecimal("-2147483648"), INT32_MIN);
  EXPECT_EQ(plainDecimal("4294967297"), 1);
  EXPECT_EQ(plainDecimal("123456789012345678901234567890"), 1312754386);
}

}  // namespace
}  // namespace voq
