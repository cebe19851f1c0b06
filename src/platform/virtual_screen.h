// An 80 x 25 model of the screen: characters and cursor. It follows every
// byte the interpreter writes to standard output (text and the escape
// sequences the console layer sends) and carries out the BIOS video
// services of the IBM screen type. Rows and columns are 0-based here.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "base/limits.h"

namespace voq {

class VirtualScreen {
 public:
  static constexpr int kRows = kScreenLines;
  static constexpr int kColumns = kScreenWidth;

  VirtualScreen() { clearAll(); }

  int row() const { return row_; }
  int column() const { return column_; }
  char at(int row, int column) const { return cells_[row * kColumns + column]; }
  // One row without its trailing blanks.
  std::string rowText(int row) const;

  // Output as a console driver sees it: text, CR, LF (a new line in
  // column 1, as the text stream sends CR LF), BS, BEL and ESC [ sequences.
  void feed(std::string_view bytes);

  // BIOS set-cursor: places the cursor (no bounds beyond the screen's).
  void setCursor(int row, int column);
  // BIOS write-character-with-count: `count` copies from the cursor onward,
  // cut at the end of the screen; the cursor does not move.
  void writeRepeated(char ch, int count);
  // BIOS teletype: writes and advances, wrapping at column 80 and scrolling
  // at row 25; acts on BEL, BS, CR and LF (LF keeps the column).
  void teletype(char ch);

 private:
  void clearAll();
  void put(char ch);
  void lineFeed();
  void scrollUp();
  void clearRange(int from, int to);
  void escapeByte(char ch);
  void runEscape(char final);

  std::array<char, kRows * kColumns> cells_{};
  int row_ = 0;
  int column_ = 0;
  // Escape-sequence parser state: 0 none, 1 after ESC, 2 inside ESC [.
  int escState_ = 0;
  std::array<int, 4> escArgs_{};
  int escCount_ = 0;
};

}  // namespace voq
