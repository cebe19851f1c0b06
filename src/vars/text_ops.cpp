/*
 * Byte-level helpers on NUL-terminated buffers: escape detection, trimming trailing white space,
 * case-folding prefix match, bounded copy and append, collapsing backslash pairs, and signed
 * decimal formatting. strappend is built on strcopy, which moves bytes with memmove, so source and
 * destination may overlap. None of them allocates; each works inside the caller's buffer.
 */
#include "vars/text_ops.h"

#include <cstring>

#include "vars/char_class.h"

namespace voq {

bool isEscaped(const char* text, std::size_t position) {
  std::size_t backslashes = 0;
  while (position > backslashes && text[position - backslashes - 1] == '\\') ++backslashes;
  return backslashes % 2 == 1;
}

void strtrim(char* text) {
  std::size_t length = std::strlen(text);
  while (length > 0 && isWhite(text[length - 1])) --length;
  text[length] = '\0';
}

bool prefixmatch(const char* text, const char* word) {
  for (; *word; ++text, ++word) {
    // Only the text side is folded, so a word holding upper-case letters matches just the same
    // letters in the text.
    if (*text != *word && foldLower(*text) != *word) return false;
  }
  return true;
}

void strcopy(char* destination, const char* source, std::size_t count) {
  std::size_t length = 0;
  while (length < count && source[length]) ++length;
  std::memmove(destination, source, length);
  destination[length] = '\0';
}

void strappend(char* destination, const char* source, std::size_t size) {
  std::size_t length = std::strlen(destination);
  // A destination already at or past size takes nothing; otherwise size minus length characters
  // remain, e.g. size 10 and length 7 allow 3 more.
  if (length >= size) return;
  strcopy(destination + length, source, size - length);
}

void undouble(char* text) {
  char* out = text;
  for (const char* in = text; *in; ++in) {
    *out++ = *in;
    // Skips the second of a pair; three backslashes become two, since the first pair collapses and
    // the lone third is copied.
    if (in[0] == '\\' && in[1] == '\\') ++in;
  }
  *out = '\0';
}

std::size_t formatNumber(std::int32_t value, char* out) {
  // The magnitude as unsigned, so that -2147483648 has one too.
  std::uint32_t magnitude = value < 0 ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
  char digits[kNumberDigits];
  std::size_t count = 0;
  do {
    // Digits are collected least significant first and reversed when written out; the do-while
    // makes 0 give "0".
    digits[count++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  std::size_t length = 0;
  if (value < 0) out[length++] = '-';
  while (count > 0) out[length++] = digits[--count];
  out[length] = '\0';
  return length;
}

}  // namespace voq
