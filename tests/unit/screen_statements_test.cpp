#include <gtest/gtest.h>

#include "statement_prompt.h"

namespace voq {
namespace {

using testing::StatementPrompt;

struct CountCase {
  const char* statement;
  const char* input;
  int linecount;  // after the statement, starting from 5
};

// The paging counter decides where "Press ENTER to continue" appears: each
// statement must count exactly the lines it types with a line end, and
// reset the count where a new page begins.
TEST(ScreenStatements, KeepThePagingCountInStep) {
  const CountCase cases[] = {
      {"t one", "", 6},
      {"t", "", 6},              // an empty line is a line
      {"t one\\", "", 5},        // the line end is suppressed
      {"t one\\\\", "", 6},      // an escaped backslash is no line-end mark
      {"th one", "", 5},
      {"ts one", "", 6},
      {"tsh one", "", 5},
      {"ts one\\", "", 6},       // ts takes its backslash literally
      {"cls", "", 0},
      {"ch", "", 0},
      {"cl", "", 5},
      {"ce", "", 5},
      {"ca 3,4", "", 1},
      {"ca", "", 1},
      {"foot", "\n", 0},
      {"a", "x\n", 0},           // the answer starts a page
      {"as #k", "x", 5},
  };
  for (const CountCase& c : cases) {
    StatementPrompt p(c.input);
    p.in.shared.linecount = 5;
    p.run(c.statement);
    EXPECT_EQ(p.in.shared.linecount, c.linecount) << c.statement;
  }
}

TEST(ScreenStatements, CursorMovesKeepGivenCoordinatesOnTheScreen) {
  struct MoveCase {
    const char* statement;
    const char* sequence;
  };
  // The cursor stands at row 5, column 2 before each move.
  const MoveCase cases[] = {
      {"ca", "\x1b[5;2H"},
      {"ca 7", "\x1b[7;2H"},
      {"ca ,9", "\x1b[5;9H"},
      {"ca 99,99", "\x1b[26;80H"},  // one past the last line
      {"ca 0,0", "\x1b[1;1H"},
      {"ca -5,-5", "\x1b[1;1H"},
      {"ca 65537,65616", "\x1b[1;80H"},  // the low 16 bits: 1 and 80
      {"ca 65535", "\x1b[1;2H"},         // -1 in 16 bits
      {"ca 2*3, 100-98", "\x1b[6;2H"},
      {"ca (1, 4", "\x1b[5;4H"},         // a bad row stays; the column is still read
  };
  for (const MoveCase& c : cases) {
    StatementPrompt p("", {"/ansi"});
    p.host.write("\n\n.");  // below the two banner lines
    p.run(c.statement);
    std::string out = p.output();
    std::string expected = std::string("\n\n.\x1b[6n") + c.sequence;
    EXPECT_EQ(out.substr(0, expected.size()), expected) << c.statement;
  }
}

TEST(ScreenStatements, OnTheIbmScreenALineFeedOfThKeepsTheColumn) {
  StatementPrompt held;  // piped: the IBM type
  held.run("th ab$newline");
  EXPECT_EQ(held.host.screen().column(), 2);
  StatementPrompt line;
  line.run("t ab$newline");
  EXPECT_EQ(line.host.screen().column(), 0);
  EXPECT_EQ(line.host.screen().row(), held.host.screen().row() + 1);
}

}  // namespace
}  // namespace voq
