/*
 * Tests of the engine that runs loaded procedures. RunningProgram loads the given source lines,
 * starts a named entry point and records the output. Afterwards the tests inspect the shell state,
 * the call depth, the flow stack and the scanner's context depth. Some tests bypass loading and
 * call dispatch, runProcedure or runEntryPoint directly, to reach cases a normal run cannot.
 */
#include <gtest/gtest.h>

#include <string>

#include "running_program.h"

namespace voq {
namespace {

using testing::RunningProgram;

// Only main runs; "other" is never entered. On return, callDepth is back to -1 and one scanner
// context is left.
TEST(Engine, RunsAProcedureLineByLineUntilItReturns) {
  RunningProgram p({"proc main", "t one", "t two", "endproc", "proc other", "t never", "endproc"});
  p.run("*main");
  EXPECT_EQ(p.output(), "one\ntwo\n");
  EXPECT_EQ(p.in.shared.shellState, state::kPrompt);
  EXPECT_EQ(p.in.shared.callDepth, -1);
  // The run's entry is gone; only the bottom entry of the reset is left.
  EXPECT_TRUE(p.in.flow.atBottom());
  EXPECT_EQ(p.in.scanner.depth(), 1);
}

// Each "th" prints the current run depth. Main prints at 0, sub at 1 and leaf at 2, and main
// prints 0 again after the calls return.
TEST(Engine, NestedRunsGoOneDeeperAndTakeTheirVariablesAlong) {
  RunningProgram p({"proc main", "#m", "th", "call *sub", "th", "endproc",
                    "proc sub", "#s", "th", "call *leaf", "endproc",
                    "proc leaf", "th", "endproc"});
  p.run("*main");
  EXPECT_EQ(p.output(), "depth 0\ndepth 1\ndepth 2\ndepth 0\n");
  // What the outermost run created stays; the nested run's variable went.
  EXPECT_TRUE(p.in.symbols.syexists("#m"));
  EXPECT_FALSE(p.in.symbols.syexists("#s"));
  EXPECT_EQ(p.in.shared.callDepth, -1);
}

TEST(Engine, AStopThreeCallsDeepEndsEveryRun) {
  RunningProgram p({"proc main", "call *a", "t after a", "endproc",
                    "proc a", "call *b", "t after b", "endproc",
                    "proc b", "a boom", "t after boom", "endproc"});
  p.run("*main");
  EXPECT_EQ(p.output(), "Error (line 10): boom\nCommand a, arg <boom>\n");
  EXPECT_EQ(p.in.shared.shellState, state::kPrompt);
  EXPECT_EQ(p.in.shared.callDepth, -1);
  EXPECT_EQ(p.in.scanner.depth(), 1);
}

TEST(Engine, EndlessRecursionEndsWithOutOfMemory) {
  // Each nested run takes a scanner context and a flow entry from the
  // budget; the budget runs out long before the native stack.
  RunningProgram p({"proc main", "call *main", "endproc"});
  // Keeps -1 if no HostExit is thrown, so a run that returns normally fails the status check.
  int status = -1;
  try {
    p.run("*main");
  } catch (const HostExit& exit) {
    status = exit.status;
  }
  EXPECT_EQ(status, 1);
  EXPECT_NE(p.output().find("Out of memory in "), std::string::npos) << p.output();
  // More than 1000 nested runs fit in the test budget before it is exhausted.
  EXPECT_GT(p.in.shared.callDepth, 1000);
}

// With maxSeverity already at kStop, runProcedure returns the current functionResult unchanged. It
// also sets the abort state and runs nothing.
TEST(Engine, NoRunStartsAfterAStop) {
  RunningProgram p({"proc main", "t one", "endproc"});
  p.in.shared.maxSeverity = severity::kStop;
  p.in.shared.functionResult = 42;
  EXPECT_EQ(p.in.engine.runProcedure(opcode::kProc, 1), 42);
  EXPECT_EQ(p.in.shared.shellState, state::kAbort);
  EXPECT_EQ(p.output(), "");
}

TEST(Engine, RunningOffTheEndOfTheCodeReturns) {
  // A load that ran out of memory can leave a procedure without its end.
  RunningProgram p({});
  // Builds the code by hand: a kProc for *main followed by one kT, with no end statement. Running
  // from 1 must stop at the end of the code without running past it.
  p.in.code.reset();
  p.in.code.emitText(opcode::kR, "");
  p.in.code.emitText(opcode::kProc, "*main");
  p.in.code.emitText(opcode::kT, "last");
  p.in.engine.runEntryPoint(1);
  EXPECT_EQ(p.output(), "last\n");
  EXPECT_EQ(p.in.shared.shellState, state::kPrompt);
}

// Six dispatches are made, but not every one writes a message. The expected text fixes which ones
// do and in what order, and each message is written without a line position.
TEST(Engine, OpcodesWithoutExecutor) {
  RunningProgram p({});
  Engine& engine = p.in.engine;
  char text[] = "x";
  // Typed at the prompt: no position.
  engine.dispatch(StatementRecord{opcode::kUntil, text});
  engine.dispatch(StatementRecord{opcode::kLoopwhile, text});
  engine.dispatch(opcode::kR, "", 0);
  engine.dispatch(opcode::kThen, "", 0);
  engine.dispatch(opcode::kUnknown, " x", 0);
  engine.dispatch(100, "", 0);
  EXPECT_EQ(p.output(),
            "Error: VOQ internal error 211\n"
            "Error: VOQ internal error 211\n"
            "Error: VOQ internal error: unrecognized command\n"
            "Error: VOQ internal error 211\n"
            "Error: VOQ internal error 211\n");
}

// The unknown line is reported when the program is loaded, before any output. It is reported again
// when the run reaches it, after "one", and "t two" never runs.
TEST(Engine, AnUnknownLineInAProgramStopsIt) {
  RunningProgram p({"proc main", "t one", "nosuch", "t two", "endproc"});
  p.run("*main");
  EXPECT_EQ(p.output(),
            "Error (line 3): Unknown command\nCommand (unknown), arg < nosuch>\n"
            "one\n"
            "Error (line 3): VOQ internal error: unrecognized command\n"
            "Command (unknown), arg < nosuch>\n"
            // The first stop already took the run back to the prompt.
            "Error: VOQ internal error 211\n");
}

// With the trace option on and #sstep nonzero, each dispatched line is shown on row 25 after that
// row is cleared, and the engine waits for a key. The key 'x' lets the step continue.
TEST(Engine, SingleStepTraceShowsEachLineAndWaitsForAKey) {
  RunningProgram p({}, "xt");
  Interpreter& in = p.in;
  in.vars.createPredefined();
  in.shell.trace = true;
  in.vars.setnum("#sstep", 1);
  // The trace shows pc minus one in four digits, so 13 appears as 0012 and 15 as 0014. The jump
  // operand 17 is shown as given, as 0017.
  in.shared.pc = 13;
  in.engine.dispatch(opcode::kT, "hello", 0);
  in.shared.pc = 15;
  in.engine.dispatch(opcode::kJf, "", 17);
  // 't' switched single-stepping off.
  EXPECT_EQ(in.vars.getnum("#sstep"), 0);
  in.engine.dispatch(opcode::kT, "quiet", 0);
  const std::string& out = p.output();
  EXPECT_NE(out.find("\x1b[25;1H\x1b[K0012           t hello"), std::string::npos) << out;
  EXPECT_NE(out.find("\x1b[25;1H\x1b[K0014         _jf 0017"), std::string::npos) << out;
  // "quiet" is printed once, as the statement's own output, with no trace line before it.
  EXPECT_EQ(out.find("quiet"), out.rfind("quiet"));
  EXPECT_EQ(out.find("t quiet"), std::string::npos);
}

// Tracing needs both the trace option and a nonzero #sstep. With only one of them set, each
// statement just prints its text.
TEST(Engine, TraceNeedsTheOptionAndSstep) {
  RunningProgram p({}, "");
  Interpreter& in = p.in;
  in.vars.createPredefined();
  in.vars.setnum("#sstep", 1);
  in.engine.dispatch(opcode::kT, "plain", 0);
  in.shell.trace = true;
  in.vars.setnum("#sstep", 0);
  in.engine.dispatch(opcode::kT, "plain", 0);
  EXPECT_EQ(p.output(), "plain\nplain\n");
}

}  // namespace
}  // namespace voq
