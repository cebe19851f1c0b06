/*
 * Keeps a fixed grid of characters that mirrors the output stream. feed sends each byte either to
 * the escape parser or to teletype handling, which update cells_ and the cursor in row_ and
 * column_. Escape parsing is a small state machine in escState_: 0 for plain text, 1 after ESC, 2
 * inside a CSI sequence. It collects numeric arguments in escArgs_ until runEscape acts on the
 * final byte. Writing past the last column wraps to the next line, and the grid scrolls only from
 * the bottom row.
 */
#include "platform/virtual_screen.h"

#include <algorithm>

namespace voq {

void VirtualScreen::clearAll() {
  cells_.fill(' ');
}

std::string VirtualScreen::rowText(int row) const {
  std::string text(&cells_[row * kColumns], kColumns);
  // On an all-blank row, find_last_not_of gives npos. npos plus 1 wraps to 0, so the whole row is
  // erased and an empty string comes back.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

void VirtualScreen::setCursor(int row, int column) {
  row_ = std::clamp(row, 0, kRows - 1);
  column_ = std::clamp(column, 0, kColumns - 1);
}

void VirtualScreen::clearRange(int from, int to) {
  from = std::clamp(from, 0, kRows * kColumns);
  to = std::clamp(to, 0, kRows * kColumns);
  for (int i = from; i < to; ++i) cells_[i] = ' ';
}

void VirtualScreen::writeRepeated(char ch, int count) {
  int start = row_ * kColumns + column_;
  // The fill stops at the screen's end instead of scrolling, and the cursor stays where it is. A
  // negative count writes nothing.
  int end = std::min(start + std::max(count, 0), kRows * kColumns);
  for (int i = start; i < end; ++i) cells_[i] = ch;
}

void VirtualScreen::scrollUp() {
  std::copy(cells_.begin() + kColumns, cells_.end(), cells_.begin());
  std::fill(cells_.end() - kColumns, cells_.end(), ' ');
}

void VirtualScreen::lineFeed() {
  if (row_ + 1 < kRows) {
    ++row_;
  } else {
    scrollUp();
  }
}

void VirtualScreen::put(char ch) {
  cells_[row_ * kColumns + column_] = ch;
  if (++column_ == kColumns) {
    column_ = 0;
    lineFeed();
  }
}

void VirtualScreen::teletype(char ch) {
  switch (ch) {
    case '\a':
      break;
    case '\b':
      if (column_ > 0) --column_;
      break;
    case '\r':
      column_ = 0;
      break;
    case '\n':
      lineFeed();
      break;
    default:
      put(ch);
  }
}

void VirtualScreen::feed(std::string_view bytes) {
  for (char ch : bytes) {
    if (escState_ != 0) {
      escapeByte(ch);
    } else if (ch == '\x1b') {
      escState_ = 1;
    } else if (ch == '\n') {
      column_ = 0;
      lineFeed();
    } else {
      teletype(ch);
    }
  }
}

void VirtualScreen::escapeByte(char ch) {
  if (escState_ == 1) {
    if (ch == '[') {
      escState_ = 2;
      escArgs_.fill(0);
      escCount_ = 0;
    } else {
      // ESC D moves down one line. Any other byte after ESC ends the sequence with no effect.
      if (ch == 'D') lineFeed();  // index: down one line, same column
      escState_ = 0;
    }
    return;
  }
  if (ch >= '0' && ch <= '9') {
    // For example, ESC[12;5H gives escArgs_ 12 and 5. Each value is capped at 9999, and a fifth or
    // later argument keeps adding digits to the fourth slot.
    int& arg = escArgs_[std::min(escCount_, 3)];
    arg = std::min(arg * 10 + (ch - '0'), 9999);
  } else if (ch == ';') {
    ++escCount_;
  } else if (ch >= 0x40 && ch <= 0x7e) {
    ++escCount_;
    runEscape(ch);
    escState_ = 0;
  } else if (ch != '?') {
    escState_ = 0;  // not a sequence this model knows
  }
}

void VirtualScreen::runEscape(char final) {
  int first = escArgs_[0];
  int here = row_ * kColumns + column_;
  switch (final) {
    case 'H':
    case 'f':
      // Arguments count from 1, and 0 or a missing value means 1: ESC[H goes to row 0, column 0,
      // and ESC[5;10H goes to row 4, column 9.
      setCursor(std::max(first, 1) - 1, std::max(escArgs_[1], 1) - 1);
      break;
    case 'A':
      row_ = std::max(row_ - std::max(first, 1), 0);
      break;
    case 'B':
      row_ = std::min(row_ + std::max(first, 1), kRows - 1);
      break;
    case 'C':
      column_ = std::min(column_ + std::max(first, 1), kColumns - 1);
      break;
    case 'D':
      column_ = std::max(column_ - std::max(first, 1), 0);
      break;
    case 'J':
      if (first == 2) {
        clearAll();
      } else if (first == 0) {
        // Only modes 0 and 2 change cells; any other J argument leaves the screen as it is.
        clearRange(here, kRows * kColumns);
      }
      break;
    case 'K':
      // Clears from the cursor to the end of its own row; other K arguments change nothing.
      if (first == 0) clearRange(here, (row_ + 1) * kColumns);
      break;
    default:
      break;  // colours, the cursor request and the rest leave the model alone
  }
}

}  // namespace voq
