// The arithmetic of expressions: signed 32-bit numbers whose sums,
// differences, products and negations keep the low 32 bits of the exact
// result. The work is done on unsigned numbers, where wrapping is defined.
#pragma once

#include <cstdint>

namespace voq::arith {

constexpr std::int32_t wrap(std::uint32_t bits) { return static_cast<std::int32_t>(bits); }
constexpr std::uint32_t bits(std::int32_t value) { return static_cast<std::uint32_t>(value); }

constexpr std::int32_t add(std::int32_t a, std::int32_t b) { return wrap(bits(a) + bits(b)); }
constexpr std::int32_t subtract(std::int32_t a, std::int32_t b) { return wrap(bits(a) - bits(b)); }
constexpr std::int32_t multiply(std::int32_t a, std::int32_t b) { return wrap(bits(a) * bits(b)); }
constexpr std::int32_t negate(std::int32_t a) { return wrap(0u - bits(a)); }

// The divisions take a nonzero right operand. The quotient is truncated
// toward zero; -2147483648 / -1 wraps to -2147483648.
constexpr std::int32_t divide(std::int32_t a, std::int32_t b) {
  return b == -1 ? negate(a) : a / b;
}

// The remainder with the sign of the left operand.
constexpr std::int32_t remainder(std::int32_t a, std::int32_t b) {
  return b == -1 ? 0 : a % b;
}

// The remainder with the sign of the right operand.
constexpr std::int32_t modulo(std::int32_t a, std::int32_t b) {
  std::int32_t r = remainder(a, b);
  // |r| < |b| and their signs differ, so the sum cannot overflow.
  if (r != 0 && (a < 0) != (b < 0)) r += b;
  return r;
}

}  // namespace voq::arith
