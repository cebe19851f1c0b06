// Numbers typed by the user: the reading of an answer to `a` with a
// numeric target (and of `*isnumber`'s text), and the plain decimal reading
// of `cs` with a numeric target.
#pragma once

#include <cstdint>

namespace voq {

// The largest magnitude a typed number may have is one less than this.
inline constexpr std::int32_t kTypedNumberLimit = 2147483640;

enum class NumberReading : std::uint8_t {
  kNumber,      // the value was stored
  kTooBig,      // a digit string of magnitude 2147483640 or more
  kNotANumber,  // anything else, the empty text included
};

// Reads a whole text as a number: white space, an optional sign (white
// space may follow it), decimal digits, white space, and nothing else.
// Every magnitude below 2147483640 is accepted. `value` is set only for
// kNumber.
NumberReading numparse(const char* text, std::int32_t& value);

// The plain decimal reading of a text: leading blanks and tabs, an
// optional sign, the digits up to the first other character; no digits
// give 0. No range check: the value keeps its low 32 bits.
std::int32_t plainDecimal(const char* text);

}  // namespace voq
