#include "io/numparse.h"

#include "vars/char_class.h"

namespace voq {

namespace {

// Digits are taken while the value is below this; a digit that follows a
// value at least this big makes the number too big.
constexpr std::int32_t kDigitLimit = kTypedNumberLimit / 10;

const char* skipWhite(const char* at) {
  while (isWhite(*at)) ++at;
  return at;
}

}  // namespace

NumberReading numparse(const char* text, std::int32_t& value) {
  const char* at = skipWhite(text);
  bool negative = false;
  if (*at == '-' || *at == '+') {
    negative = *at == '-';
    at = skipWhite(at + 1);
  }
  std::int32_t magnitude = 0;
  bool digits = false;
  while (isDigit(*at) && magnitude < kDigitLimit) {
    magnitude = magnitude * 10 + (*at++ - '0');
    digits = true;
  }
  at = skipWhite(at);
  if (magnitude >= kDigitLimit && isDigit(*at)) return NumberReading::kTooBig;
  if (*at != '\0' || !digits) return NumberReading::kNotANumber;
  value = negative ? -magnitude : magnitude;
  return NumberReading::kNumber;
}

std::int32_t plainDecimal(const char* text) {
  const char* at = text;
  while (*at == ' ' || *at == '\t') ++at;
  bool negative = *at == '-';
  if (*at == '-' || *at == '+') ++at;
  // Unsigned arithmetic wraps, so a digit string of any length is read
  // without overflow.
  std::uint32_t magnitude = 0;
  for (; isDigit(*at); ++at) magnitude = magnitude * 10u + static_cast<std::uint32_t>(*at - '0');
  return static_cast<std::int32_t>(negative ? 0u - magnitude : magnitude);
}

}  // namespace voq
