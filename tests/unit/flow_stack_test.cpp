/*
 * Tests of the interpreter's flow stack, whose entries each hold a kind, a first value, a second
 * value and a value. The tests push entries and read or rewrite the top one, unwind to the nearest
 * procedure entry, and report still-open entries by the statement that would close them. They also
 * check the internal error numbers for inconsistent use, and that each entry is charged to the
 * host's memory budget.
 */
#include <gtest/gtest.h>

#include <string>

#include "test_budget.h"
#include "platform/host.h"
#include "shell/interpreter.h"

namespace voq {
namespace {

struct FlowStackTest : ::testing::Test {
  FlowStackTest() : host(kTestBudget, ""), in(host) {}
  Host host;
  Interpreter in;
};

// An empty stack reports kind 0. A pushed entry starts with a value of 0, and the setters change
// the top entry only.
TEST_F(FlowStackTest, TopEntryFields) {
  FlowStack& flow = in.flow;
  EXPECT_TRUE(flow.empty());
  EXPECT_EQ(flow.fckind(), 0);
  ASSERT_TRUE(flow.fcpush(opcode::kIf, 7, 6));
  EXPECT_EQ(flow.fckind(), opcode::kIf);
  EXPECT_EQ(flow.fcfirst(), 7);
  EXPECT_EQ(flow.fcsecond(), 6);
  flow.fcsetkind(opcode::kElse);
  flow.fcsetfirst(1);
  flow.fcsetsecond(40000);
  EXPECT_EQ(flow.fckind(), opcode::kElse);
  EXPECT_EQ(flow.fcfirst(), 1);
  EXPECT_EQ(flow.fcsecond(), 40000);
  EXPECT_EQ(flow.fcvalue(), 0);
  flow.fcpop();
  EXPECT_TRUE(flow.empty());
  EXPECT_EQ(host.captured(), "");
}

// fcreset leaves a bottom entry of kind kNotyet. kNumfunc counts as a procedure entry, so the
// first unwind pops If, Loop and Numfunc and leaves Proc on top.
TEST_F(FlowStackTest, UnwindStopsAfterTheNearestProcedureEntry) {
  FlowStack& flow = in.flow;
  flow.fcreset();
  flow.fcpush(opcode::kProc, 0, 0);
  flow.fcpush(opcode::kNumfunc, 0, 0);
  flow.fcpush(opcode::kLoop, 3, 9);
  flow.fcpush(opcode::kIf, 1, 5);
  EXPECT_EQ(flow.fcprockind(), opcode::kNumfunc);
  flow.fcunwind();
  EXPECT_EQ(flow.fckind(), opcode::kProc);
  EXPECT_EQ(flow.fcprockind(), opcode::kProc);
  flow.fcunwind();
  EXPECT_EQ(flow.fckind(), opcode::kNotyet);
  EXPECT_EQ(flow.fcprockind(), opcode::kInit);
  EXPECT_EQ(host.captured(), "");
}

// An unwind that meets the bottom entry first reports 202 and keeps that entry. After fcclear,
// unwind reports 202 and pop reports 201.
TEST_F(FlowStackTest, ConsistencyErrors) {
  FlowStack& flow = in.flow;
  flow.fcreset();
  flow.fcpush(opcode::kLoop, 0, 0);
  flow.fcunwind();  // meets the bottom entry before any procedure
  EXPECT_EQ(flow.fckind(), opcode::kNotyet);
  flow.fcclear();
  flow.fcunwind();
  flow.fcpop();
  EXPECT_EQ(host.captured(),
            "Error: VOQ internal error 202\n"
            "Error: VOQ internal error 202\n"
            "Error: VOQ internal error 201\n");
}

// The report empties the stack. It names the closer of each entry from the top down, and the kInit
// entry gets no message.
TEST_F(FlowStackTest, ReportNamesTheClosingStatementOfEachEntry) {
  FlowStack& flow = in.flow;
  flow.fcreset();
  flow.fcpush(opcode::kInit, 0, 0);
  flow.fcpush(opcode::kMenu, 0, 0);
  flow.fcpush(opcode::kLoopfor, 0, 0);
  flow.fcreport();
  EXPECT_TRUE(flow.empty());
  EXPECT_EQ(host.captured(),
            "Error: Possible missing endloop\n"
            "Error: Possible missing endmenu\n");
}

// Each entry costs kEntryBytes, and popping it gives them back. Once the budget is full, the push
// fails without adding an entry, writes its message, and clears canRun.
TEST_F(FlowStackTest, EntriesAreChargedAndAFullBudgetRefusesThePush) {
  FlowStack& flow = in.flow;
  std::size_t start = host.budget().used();
  flow.fcpush(opcode::kLoop, 0, 0);
  EXPECT_EQ(host.budget().used(), start + FlowStack::kEntryBytes);
  flow.fcpop();
  EXPECT_EQ(host.budget().used(), start);

  host.budget().charge(host.budget().largestFree());
  in.shared.shellState = state::kLoad;  // while loading the error is not fatal
  EXPECT_FALSE(flow.fcpush(opcode::kLoop, 0, 0));
  EXPECT_TRUE(flow.empty());
  EXPECT_EQ(host.captured(), "Error: Out of memory in fcpush loop.\n");
  EXPECT_FALSE(in.shared.canRun);
}

}  // namespace
}  // namespace voq
