/*
 * Unit tests for host-level pieces: a memory budget that charges and releases bytes, parsing of a
 * terminal's cursor-position reply, a host fed from a scripted string that serves both single keys
 * and whole lines, the line reader's splitting rules, and a virtual screen that follows text,
 * escape sequences and teletype output. Each test builds its own objects, so no state passes
 * between them.
 */
#include <gtest/gtest.h>

#include <string>

#include "loader/line_reader.h"
#include "platform/host.h"
#include "platform/virtual_screen.h"

namespace voq {
namespace {

TEST(MemoryBudget, ChargesUntilFull) {
  MemoryBudget budget(100);
  EXPECT_TRUE(budget.charge(60));
  // 60 + 41 = 101 is over the 100-byte budget, so the charge is refused and the 60 already charged
  // stay; largestFree then reports 40.
  EXPECT_FALSE(budget.charge(41));
  EXPECT_EQ(budget.largestFree(), 40u);
  budget.release(60);
  EXPECT_EQ(budget.largestFree(), 100u);
}

TEST(CursorReply, AcceptsAnyNumberOfDigitsAfterTypeahead) {
  struct Case { const char* reply; bool ok; int row, column; };
  // Typed-ahead bytes before the reply are skipped, leading zeros and any number of digits are
  // accepted, and a reply without its column or its final R fails; row and column are only checked
  // when parsing succeeds.
  const Case cases[] = {
      {"\x1b[05;01R", true, 5, 1},
      {"\x1b[5;1R", true, 5, 1},
      {"\x1b[25;132R", true, 25, 132},
      {"ab\x1b[3;4R", true, 3, 4},
      {"\x1b[3R", false, 0, 0},
      {"\x1b[3;4", false, 0, 0},
      {"", false, 0, 0},
  };
  for (const Case& c : cases) {
    int row = 0, column = 0;
    EXPECT_EQ(parseCursorReply(c.reply, row, column), c.ok) << c.reply + 1;
    if (c.ok) {
      EXPECT_EQ(row, c.row);
      EXPECT_EQ(column, c.column);
    }
  }
}

TEST(ScriptedKeyboard, KeysAndLinesShareOneInput) {
  Host host(1024, "ab\ncd");
  EXPECT_EQ(host.readKey(), 'a');
  EXPECT_FALSE(host.keyWaiting());  // stream mode: never "waiting"
  EXPECT_EQ(host.directConsoleInput(), 0);
  char line[16];
  // readLine continues where readKey stopped: after 'a' the rest of the first line is "b".
  ASSERT_TRUE(readLine(host, line, sizeof line));
  EXPECT_STREQ(line, "b");
  EXPECT_EQ(host.readKey(), 'c');
  EXPECT_EQ(host.readKey(), 'd');
  EXPECT_EQ(host.readKey(), '\r');  // end of input ends every wait for Enter
}

TEST(LineReader, LineRules) {
  struct Case { std::string input; int size; std::vector<std::string> lines; };
  // The size is readLine's buffer size, so 5 holds four characters and the terminator;
  // "abcdefgh\n" yields "abcd", "efgh" and then an empty line for the feed. Carriage returns are
  // dropped, a NUL byte or a 1Ah byte ends a line, and a lone 1Ah yields no line.
  const Case cases[] = {
      {"one\ntwo\n", 256, {"one", "two"}},
      {"last line without feed", 256, {"last line without feed"}},
      {"c\r\rr\r\n", 256, {"cr"}},
      {"\n\n", 256, {"", ""}},
      {std::string("nul\0after\n", 10), 256, {"nul", "after"}},
      {"stop\x1a" "more\n", 256, {"stop", "more"}},
      {"\x1a", 256, {}},
      {"abcdefg\n", 5, {"abcd", "efg"}},
      {"abcdefgh\n", 5, {"abcd", "efgh", ""}},  // the line feed arrives as its own line
  };
  for (const Case& c : cases) {
    Host host(1024, c.input);
    std::vector<std::string> got;
    char buffer[256];
    while (readLine(host, buffer, c.size)) got.push_back(buffer);
    EXPECT_EQ(got, c.lines) << c.input;
  }
}

TEST(VirtualScreen, FollowsTextAndEscapeSequences) {
  VirtualScreen screen;
  // The move goes to row 1, column 3 and the erase clears to the end of that line, leaving "he";
  // rowText and row() count from zero.
  screen.feed("hello\nworld\x1b[1;3H\x1b[K");
  EXPECT_EQ(screen.rowText(0), "he");
  EXPECT_EQ(screen.rowText(1), "world");
  screen.feed("\x1b[2;1HXY\x1b[0J");
  EXPECT_EQ(screen.rowText(1), "XY");
  EXPECT_EQ(screen.row(), 1);
  EXPECT_EQ(screen.column(), 2);
}

TEST(VirtualScreen, TeletypeWrapsAndScrolls) {
  VirtualScreen screen;
  // Row 24 is the last row; after 'a' at column 78, 'b' fills the last column, so the cursor wraps
  // to the next row, which scrolls the whole screen up one and leaves the written line at row 23.
  screen.setCursor(24, 78);
  screen.teletype('a');
  screen.teletype('b');  // fills column 80: wraps, scrolling the screen
  EXPECT_EQ(screen.rowText(23), std::string(78, ' ') + "ab");
  EXPECT_EQ(screen.row(), 24);
  EXPECT_EQ(screen.column(), 0);
  screen.teletype('x');
  screen.teletype('\b');
  screen.teletype('\b');  // not past column 1
  screen.teletype('\n');  // a line feed keeps the column
  screen.teletype('y');
  // The two backspaces stop at column 0, the feed scrolls again keeping that column, and 'y' lands
  // at row 24.
  EXPECT_EQ(screen.rowText(23), "x");
  EXPECT_EQ(screen.rowText(24), "y");
}

TEST(VirtualScreen, CountedWritesStopAtTheEndOfTheScreen) {
  VirtualScreen screen;
  screen.setCursor(24, 75);
  // Only the five columns left on the last row are written, and the cursor stays where the write
  // began.
  screen.writeRepeated('z', 100);
  EXPECT_EQ(screen.rowText(24), std::string(75, ' ') + "zzzzz");
  EXPECT_EQ(screen.column(), 75);
}

}  // namespace
}  // namespace voq
