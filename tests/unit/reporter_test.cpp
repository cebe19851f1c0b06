/*
 * Tests how the reporter builds a message from its text, severity and the shell state, and how
 * each severity changes the shared state. FakeSources gives fixed answers for position and
 * context, so each expected line can be traced back to one of them. Each test sets `shellState`,
 * calls one reporting method and compares what the host captured.
 */
#include <gtest/gtest.h>

#include <string>

#include "test_budget.h"
#include "platform/host.h"
#include "shell/interpreter.h"

namespace voq {
namespace {

struct FakeSources : ReportSources {
  int programCounter() const override { return 15; }
  int codeCount() const override { return 7; }
  int resolvingLine() const override { return 9; }
  std::string sourceLine() const override { return "t #x is too big"; }
  std::string codeLineContext(int index) const override {
    return "Command t, arg <#x is too big> at " + std::to_string(index);
  }
  std::string opcodeName(int) const override { return "endif"; }
  int topFlowKind() const override { return 90; }
};

// `sources` is declared before `in`, so it is built before `in` and destroyed after it.
struct ReporterTest : ::testing::Test {
  ReporterTest() : host(kTestBudget, ""), in(host) {
    in.console.scrtype = kAnsi;
    in.reporter.setSources(&sources);
  }
  std::string said() {
    std::string text = host.captured();
    return text;
  }
  FakeSources sources;
  Host host;
  Interpreter in;
};

// Severity 131 prints "Warning" and 133, 134 and 135 print "Error". With severity 134 no position
// is shown even in state 153.
TEST_F(ReporterTest, PositionAndContextFollowTheShellState) {
  struct Case { std::int16_t state; int severity; const char* expected; };
  const Case cases[] = {
      {152, 135, "Error: Invalid command\n"},
      {152, 131, "Warning: Invalid command\n"},
      {156, 135, "Error (line 14): Invalid command\nCommand t, arg <#x is too big> at 14\n"},
      {153, 133, "Error (line 7): Invalid command\nt #x is too big\n"},
      {154, 131, "Warning (line 7): Invalid command\nt #x is too big\n"},
      {158, 133, "Error (line 9): Invalid command\nCommand t, arg <#x is too big> at 9\n"},
      {153, 134, "Error: Invalid command\n"},
  };
  for (const Case& c : cases) {
    // Each case gets a new host and interpreter, because a report can change `shellState` (a 135
    // moves it to 152) and that would change the next case.
    Host h(kTestBudget, "");
    Interpreter fresh(h);
    fresh.console.scrtype = kAnsi;
    fresh.reporter.setSources(&sources);
    fresh.shared.shellState = c.state;
    fresh.reporter.report("Invalid command", c.severity);
    EXPECT_EQ(h.captured(), c.expected) << "state " << c.state << " severity " << c.severity;
  }
}

// A 131 leaves `canRun` alone and a 133 while loading clears it. `maxSeverity` keeps the highest
// severity seen so far.
TEST_F(ReporterTest, SeveritiesActOnStateAndCanRun) {
  in.shared.shellState = 153;
  in.reporter.report("w", 131);
  EXPECT_TRUE(in.shared.canRun);
  in.reporter.report("e", 133);
  EXPECT_FALSE(in.shared.canRun);
  EXPECT_EQ(in.shared.maxSeverity, 133);

  in.shared.canRun = true;
  in.reporter.report("stop", 135);  // stops, but does not clear the flag
  EXPECT_EQ(in.shared.shellState, 152);
  EXPECT_TRUE(in.shared.canRun);
  in.reporter.report("later", 133);  // no longer loading: the flag stays
  EXPECT_TRUE(in.shared.canRun);
  EXPECT_EQ(in.shared.maxSeverity, 135);
}

// In a loading state an out-of-memory report is an ordinary error with position and source line,
// and it only clears `canRun`. The message is "Out of memory in " + where + what + "."; "syalloc "
// brings its own blank.
TEST_F(ReporterTest, FatalWhileLoadingOnlyPreventsTheRun) {
  in.shared.shellState = 154;
  in.reporter.reportOutOfMemory("syalloc ", "#x");
  EXPECT_FALSE(in.shared.canRun);
  EXPECT_EQ(said(), "Error (line 7): Out of memory in syalloc #x.\nt #x is too big\n");
}

// Outside loading the message is printed, the shutdown hook runs, and the exit with status 1
// reaches the test as a HostExit.
TEST_F(ReporterTest, FatalOutsideLoadingEndsWithStatusOne) {
  bool flushed = false;
  host.setShutdownHook([&] { flushed = true; });
  in.shared.shellState = 152;
  try {
    in.reporter.reportOutOfMemory("strsave", "");
    FAIL() << "no exit";
  } catch (const HostExit& exit) {
    EXPECT_EQ(exit.status, 1);
  }
  EXPECT_TRUE(flushed);
  EXPECT_EQ(said(), "Error: Out of memory in strsave.\n");
}

// reportSystemError turns 6 and 1 into fixed texts and shows any other number as "DOS error n".
// reportFailedStart reports memory when its flag is set; otherwise "DOS command" gets its own text
// and every other name gets the xcall/xchain text.
TEST_F(ReporterTest, FixedTextOperations) {
  in.shared.shellState = 152;
  in.reporter.reportBadArgument("seek", 135);
  in.reporter.reportInternal(211, 135);
  in.reporter.reportSystemError(6);
  in.reporter.reportSystemError(1);
  in.reporter.reportSystemError(5);
  in.reporter.reportFailedStart("xcall", true);
  in.reporter.reportFailedStart("DOS command", false);
  in.reporter.reportFailedStart("xchain", false);
  // 70000 − 65536 = 4464.
  in.reporter.reportNumber("DOS error %d", 70000, 135);  // a 16-bit number
  EXPECT_EQ(said(),
            "Error: Bad or missing argument in seek\n"
            "Error: VOQ internal error 211\n"
            "Error: Bad file specified\n"
            "Error: Invalid seek\n"
            "Error: DOS error 5\n"
            "Error: Insufficient memory for xcall\n"
            "Error: Unable to do DOS command - command.com might not be on boot disk\n"
            "Error: Unsuccessful xcall/xchain\n"
            "Error: DOS error 4464\n");
}

// 90, 69 and 68 name endloop; 76 and 71 endif; 77 and 82 endfunc; 91 and 78 endmenu; 79 endproc.
// Kind 0 prints nothing, which is why 11 calls give 10 lines.
TEST_F(ReporterTest, OpenBlocksNameTheirClosingStatement) {
  in.shared.shellState = 152;
  for (int kind : {90, 69, 68, 76, 71, 77, 82, 91, 78, 79, 0}) in.reporter.reportOpenBlock(kind);
  EXPECT_EQ(said(),
            "Error: Possible missing endloop\nError: Possible missing endloop\n"
            "Error: Possible missing endloop\nError: Possible missing endif\n"
            "Error: Possible missing endif\nError: Possible missing endfunc\n"
            "Error: Possible missing endfunc\nError: Possible missing endmenu\n"
            "Error: Possible missing endmenu\nError: Possible missing endproc\n");
}

// The opcode name comes from the fake's `opcodeName`, and the open block from `topFlowKind` 90.
TEST_F(ReporterTest, UnexpectedNamesTheOpcodeAndTheOpenBlock) {
  in.shared.shellState = 152;
  in.reporter.reportUnexpected(70, 133);
  EXPECT_EQ(said(), "Error: Unexpected endif\nError: Possible missing endloop\n");
}

// The formatted text is kept to 255 characters, followed by a newline: 7 + 255 + 1 = 263
// characters captured.
TEST_F(ReporterTest, LongMessagesAreCutToTheBuffer) {
  in.shared.shellState = 152;
  in.reporter.reportText("Bad constant name:\n%s", std::string(400, 'x'), 135);
  std::string text = said();
  EXPECT_EQ(text.size(), std::string("Error: ").size() + 255 + 1);
}

}  // namespace
}  // namespace voq
