// The pattern matcher shared by the `has` and `contains` operators and by
// menu answers. A pattern is compiled into a small item program and then
// searched for in the subject, leftmost match first. This part knows
// nothing about variables: it reports where the match lies, and the
// caller decides what to store.
#pragma once

#include <cstddef>
#include <string_view>

namespace voq {

// The compiled item program, its terminating zero included, never grows
// beyond this.
inline constexpr std::size_t kPatternProgramBytes = 512;

struct PatternSpan {
  std::size_t start = 0;  // first matched character
  std::size_t end = 0;    // one past the last matched character
};

enum class PatternResult { kNoMatch, kMatch, kBadPattern };

// Searches `subject` for the leftmost match of `pattern`. With `foldCase`
// the letters A-Z of the pattern and of the subject compare as lower case.
// On kMatch `span` holds the match; otherwise it is left unchanged.
PatternResult findPattern(std::string_view subject, std::string_view pattern, bool foldCase,
                          PatternSpan& span);

}  // namespace voq
