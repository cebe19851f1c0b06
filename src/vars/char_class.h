// The character classes shared by the scanner, the symbol table and the
// string operations. Texts are bytes of the PC character set: only the
// ASCII letters, digits and white space belong to a class, and bytes 80h
// to FFh belong to none.
#pragma once

namespace voq {

inline bool isLetter(char ch) {
  return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z');
}

inline bool isDigit(char ch) { return ch >= '0' && ch <= '9'; }

// Letters, digits and the underscore: the characters of names.
inline bool isNameChar(char ch) { return isLetter(ch) || isDigit(ch) || ch == '_'; }

// Tab, line feed, vertical tab, form feed, carriage return and blank.
inline bool isWhite(char ch) { return ch == ' ' || (ch >= '\t' && ch <= '\r'); }

// The ASCII-only fold used for names and keywords.
inline char foldLower(char ch) {
  return (ch >= 'A' && ch <= 'Z') ? static_cast<char>(ch - 'A' + 'a') : ch;
}

}  // namespace voq
