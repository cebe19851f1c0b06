#include <gtest/gtest.h>

#include <string>

#include "interp/loops.h"
#include "running_program.h"

namespace voq {
namespace {

using testing::RunningProgram;

int flowEntries(const Interpreter& in) {
  int entries = 0;
  for (const FlowEntry* entry = in.flow.top(); entry != nullptr; entry = entry->next) ++entries;
  return entries;
}

TEST(Flow, EveryWayOutOfABlockLeavesOnlyTheProceduresEntry) {
  // Blocks left at their end, by exit through if blocks and two loops, by
  // repeat through if blocks, by a counted loop that never runs, and by an
  // if chain whose last branch runs.
  RunningProgram p({"proc main",
                    "loop 2 times", "if 1", "if 1", "repeat", "endif", "endif", "endloop",
                    "loop", "loop", "if 1", "exit 2", "endif", "endloop", "endloop",
                    "loopfor #i = 3 to 1", "endloop",
                    "loop 0 times", "endloop",
                    "if 0", "elseif 1", "endif",
                    "th", "endproc"});
  p.in.engine.install(opcode::kTh, [](Interpreter& in, Opcode, std::uint16_t) {
    in.console.typeline("entries " + std::to_string(flowEntries(in)));
  });
  p.run("*main");
  // The bottom entry and the procedure's own entry, nothing else.
  EXPECT_EQ(p.output(), "entries 2\n");
  EXPECT_EQ(flowEntries(p.in), 1);
}

TEST(Flow, ACountedLoopKeepsItsPassesInItsEntry) {
  RunningProgram p({"proc main", "endproc"});
  Interpreter& in = p.in;
  in.flow.fcpush(opcode::kProc, 0, 0);
  in.flow.fcpush(opcode::kLoop, 7, 9);
  FlowEntry* loop = in.flow.top();
  loop->kind = opcode::kLoopfor;
  loop->count = 2;
  loop->value = 2147483600;
  loop->step = 47;
  in.flow.fcpush(opcode::kIf, 1, 0);
  // The next pass: the if block goes, the value steps on.
  EXPECT_EQ(loopunwind(in, 1, opcode::kRepeat), 7);
  EXPECT_EQ(in.flow.top(), loop);
  EXPECT_EQ(loop->count, 1);
  EXPECT_EQ(loop->value, 2147483647);
  // After the last pass the value wraps, unused; the loop goes to its end.
  EXPECT_EQ(loopunwind(in, 1, opcode::kRepeat), 9);
  EXPECT_EQ(loop->count, 0);
  EXPECT_EQ(loop->value, -2147483602);
  EXPECT_EQ(loopunwind(in, 1, opcode::kExit), 9);
  EXPECT_EQ(p.output(), "");
  // Two levels reach past the procedure's entry.
  EXPECT_EQ(loopunwind(in, 2, opcode::kExit), -1);
  EXPECT_EQ(p.output(), "Error: Invalid exit/repeat\n");
}

}  // namespace
}  // namespace voq
