/*
 * Checks how the console pages long output and draws on three screen types: escape-sequence
 * screens, the IBM BIOS screen model and a piped IBM screen. Each test builds a Screen, which ties
 * one Host to a Console and the SharedState it counts lines in. The Host supplies the scripted
 * keys and records every byte written. A test then types lines or calls the cursor and clear
 * operations, and compares either the captured bytes or the rows of the host's screen model.
 */
#include <gtest/gtest.h>

#include <string>

#include "test_budget.h"
#include "base/shared_state.h"
#include "io/console.h"
#include "platform/host.h"

namespace voq {
namespace {

// Fixture for one console. The keys are what the waits will read, and paged is the value the
// paging switch reports on every query.
struct Screen {
  explicit Screen(ScreenType type, std::string keys = "", int paged = 1)
      : host(kTestBudget, std::move(keys)), console(host, shared) {
    console.scrtype = type;
    // The sharp LCD is given 8 rows and every other type 25, so a pause comes one line before
    // those counts.
    console.scrlines = type == kSharpLcd ? 8 : 25;
    // The lambda captures paged by value, so the switch stays fixed for the fixture's whole life.
    console.setPagedSwitch([paged] { return paged; });
    console.pagePauses = true;  // as for a person at a terminal
  }
  // Numbers from 1, so the text typed matches what lines(1, n) builds.
  void typeLines(int n) {
    for (int i = 1; i <= n; ++i) console.typeline("line " + std::to_string(i));
  }
  std::string output() const { return host.captured(); }
  Host host;
  SharedState shared;
  Console console;
};

// Expected output for the typed lines from..to inclusive, each ending in a line feed. An empty
// string results when from > to.
std::string lines(int from, int to) {
  std::string text;
  for (int i = from; i <= to; ++i) text += "line " + std::to_string(i) + "\n";
  return text;
}

TEST(Paging, PausesBeforeTheLineThatWouldFillTheScreen) {
  Screen s(kAnsi, "\n");
  s.typeLines(25);
  // 24 lines fill rows 1 to 24; the cursor stands in row 25 column 1.
  EXPECT_EQ(s.output(), lines(1, 24) +
                            "\x1b[6n\x1b[6n\x1b[25;56HPress ENTER to continue\x1b[25;56H\x1b[K"
                            "\x1b[25;1H\x1b[25;1H" + "line 25\n");
  EXPECT_EQ(s.shared.linecount, 1);
}

TEST(Paging, OnlyEnterEndsTheWait) {
  // Every key up to the Enter is eaten by the wait, and the bytes after it are left unread.
  Screen s(kAnsi, "xy q\nafter");
  s.typeLines(25);
  EXPECT_EQ(s.host.nextByte(), 'a');  // the keys before Enter were swallowed, no more
}

TEST(Paging, EndOfInputEndsTheWait) {
  Screen s(kAnsi, "");
  s.typeLines(49);  // two pauses, both ended by the end of input
  std::string out = s.output();
  std::size_t pauses = 0;
  // Counts each occurrence of the prompt by searching again one byte past the last hit.
  for (std::size_t at = out.find("Press ENTER"); at != std::string::npos; at = out.find("Press ENTER", at + 1)) ++pauses;
  EXPECT_EQ(pauses, 2u);
  EXPECT_NE(out.find("line 49\n"), std::string::npos);
}

TEST(Paging, OffRestartsTheCountWithoutPausing) {
  Screen s(kAnsi, "", /*paged=*/0);
  s.typeLines(30);
  EXPECT_EQ(s.output(), lines(1, 30));
  EXPECT_EQ(s.shared.linecount, 6);  // reset to 0 before line 25
}

TEST(Paging, ScriptedInputNeverMeetsThePause) {
  Screen s(kAnsi, "answer\n");
  // Undoes the fixture's forced true. A console built fresh for this host decides for itself, and
  // with these keys the expectations show that no pause is written.
  s.console.pagePauses = Console(s.host, s.shared).pagePauses;  // what the host's input decides
  s.typeLines(30);
  EXPECT_EQ(s.output(), lines(1, 30));
  EXPECT_EQ(s.shared.linecount, 6);  // the page starts again before line 25
  EXPECT_EQ(s.host.nextByte(), 'a');  // the script's answer is still there
}

TEST(Paging, SharpLcdPausesAfterSevenLines) {
  Screen s(kSharpLcd, "\n");
  s.typeLines(8);
  std::string out = s.output();
  EXPECT_EQ(out.substr(0, lines(1, 7).size()), lines(1, 7));
  EXPECT_NE(out.find("\x1b[8;56HPress ENTER to continue"), std::string::npos);
}

// With paged 0 on the piped IBM screen, clearing and cursor moves add no bytes. An embedded line
// feed in a typed line passes through unchanged.
TEST(IbmScreen, PipedOutputIsPlainText) {
  Screen s(kIbm, "", 0);
  s.console.typetext("VOQ ");
  s.console.typeline("one\ntwo");
  s.console.scrclear();
  s.console.curmove(3, 4);
  s.console.eolclear();
  s.console.eosclear();
  s.console.typeline("three");
  EXPECT_EQ(s.output(), "VOQ one\ntwo\nthree\n");
}

// rowText takes a 0-based row, while curread gives 1-based values. After "abc" and its line end,
// "x" starts row 2. The bare line feed moves down to row 3 and keeps column 2, so "y" lands there
// and the cursor ends at 3;3.
TEST(IbmScreen, ModelFollowsTheBiosServices) {
  Screen s(kIbm, "", 0);
  s.console.typeline("abc");
  s.console.typetext("x\ny");  // a bare line feed keeps the column
  EXPECT_EQ(s.host.screen().rowText(0), "abc");
  EXPECT_EQ(s.host.screen().rowText(1), "x");
  EXPECT_EQ(s.host.screen().rowText(2), " y");
  int row, column;
  s.console.curread(row, column);
  EXPECT_EQ(row, 3);
  EXPECT_EQ(column, 3);
  // Clearing from column 2 of row 1 leaves only "a" of "abc".
  s.console.curmove(1, 2);
  s.console.eolclear();
  EXPECT_EQ(s.host.screen().rowText(0), "a");
}

// Rows past 25 and columns past 80 are cut to those limits. In-range values read back unchanged,
// and 0,0 reads back as 1,1.
TEST(IbmScreen, CursorMovesAreClampedAboveOnly) {
  struct Case { int row, column, wantRow, wantColumn; };
  for (Case c : {Case{30, 100, 25, 80}, Case{25, 80, 25, 80}, Case{1, 1, 1, 1}, Case{0, 0, 1, 1}}) {
    Screen s(kIbm);
    s.console.curmove(c.row, c.column);
    int row, column;
    s.console.curread(row, column);
    EXPECT_EQ(row, c.wantRow) << c.row << "," << c.column;
    EXPECT_EQ(column, c.wantColumn) << c.row << "," << c.column;
  }
}

// rowText(24) is screen row 25. Clearing from its column 3 keeps "ab" and leaves row 24 untouched.
TEST(IbmScreen, EosclearOnTheLastLineClearsOnlyItsRest) {
  Screen s(kIbm);
  s.console.curmove(24, 1);
  s.console.typetext("keep");
  s.console.curmove(25, 1);
  s.console.typetext("abcdef");
  s.console.curmove(25, 3);
  s.console.eosclear();
  EXPECT_EQ(s.host.screen().rowText(23), "keep");
  EXPECT_EQ(s.host.screen().rowText(24), "ab");
}

TEST(EscapeScreens, ClearingAndMovingWriteTheirSequences) {
  Screen s(kAnsi);
  s.console.scrclear();
  s.console.eolclear();
  s.console.curmove(3, 7);
  EXPECT_EQ(s.output(), "\x1b[2J\x1b[K\x1b[3;7H");
}

// From 6;5 on the 8-row screen, the rest of row 6 is cleared. After the ESC[6n position query, two
// line feeds each clear one of rows 7 and 8. The cursor then returns to 6;5.
TEST(EscapeScreens, EosclearClearsEveryLineBelowAndReturns) {
  Screen s(kSharpLcd);
  s.console.curmove(6, 5);
  s.console.eosclear();
  EXPECT_EQ(s.output(), "\x1b[6;5H\x1b[0K\x1b[6n\n\x1b[0K\n\x1b[0K\x1b[6;5H");
}

// The text is placed so that it ends in column 78: 78 - 5 + 1 = 74. The "\r" key ends the wait,
// the text is erased, and the cursor goes home to 1;1.
TEST(Footwait, ShowsItsTextEndingInColumn78) {
  Screen s(kAnsi, "\r");
  s.console.footwait("Done?");
  EXPECT_EQ(s.output(), "\x1b[6n\x1b[25;74HDone?\x1b[25;74H\x1b[K\x1b[1;1H");
}

// An 85-character text cannot end in column 78, so it starts in column 1 instead.
TEST(Footwait, ALongTextStartsInColumnOne) {
  Screen s(kAnsi, "\r");
  s.console.footwait(std::string(85, 'x'));
  EXPECT_NE(s.output().find("\x1b[25;1H" + std::string(85, 'x')), std::string::npos);
}

// A screen type still kUndecided makes the probe return 0 without writing any query.
TEST(Ansiprobe, NoAnswerWithoutATerminal) {
  Screen s(kUndecided);
  EXPECT_EQ(s.console.ansiprobe(), 0);
  EXPECT_EQ(s.output(), "");  // nothing is asked where nothing can answer
}

}  // namespace
}  // namespace voq
