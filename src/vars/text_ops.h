// Small operations on NUL-terminated texts in fixed buffers. Texts are
// bytes; only ASCII letters fold.
#pragma once

#include <cstddef>
#include <cstdint>

namespace voq {

// Whether the character at `position` follows an odd number of
// consecutive backslashes (counted back, not beyond the start of `text`).
bool isEscaped(const char* text, std::size_t position);

// Removes trailing white space.
void strtrim(char* text);

// True when the lower-case `word` is a prefix of `text`, folding the text's
// letters to lower case.
bool prefixmatch(const char* text, const char* word);

// Copies at most `count` characters and always terminates: `destination`
// holds count + 1 bytes.
void strcopy(char* destination, const char* source, std::size_t count);

// Appends as much of `source` as fits in a buffer of `size` characters
// (size + 1 bytes with the NUL); always terminates.
void strappend(char* destination, const char* source, std::size_t size);

// Replaces every pair of backslashes by one backslash.
void undouble(char* text);

// The most characters of a number in decimal: "-2147483648".
inline constexpr std::size_t kNumberDigits = 11;

// Writes `value` in decimal, with a '-' when negative, and a NUL into
// `out` (kNumberDigits + 1 bytes); returns the number of characters.
std::size_t formatNumber(std::int32_t value, char* out);

}  // namespace voq
