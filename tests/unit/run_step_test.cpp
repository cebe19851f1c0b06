#include <gtest/gtest.h>

#include <string>

#include "running_program.h"

namespace voq {
namespace {

using testing::RunningProgram;

// The fixture leaves the shell at the prompt, so the run state must be set before stepping.
void runStep(RunningProgram& p) {
  p.in.shared.shellState = state::kRun;
  p.in.shell.step();
}

TEST(RunStep, RunsInitThenMain) {
  RunningProgram p({"t in init", "proc main", "t in main", "endproc"});
  p.in.symbols.sydefnum("#old", 5, level::kGlobal);
  runStep(p);
  EXPECT_EQ(p.output(), "in init\nin main\n");
  EXPECT_EQ(p.in.shared.shellState, state::kPrompt);
  // The variables of an earlier run are gone before the run.
  EXPECT_FALSE(p.in.symbols.syexists("#old"));
}

TEST(RunStep, TopLevelStatementsAloneRun) {
  RunningProgram p({"t only init"});
  runStep(p);
  EXPECT_EQ(p.output(), "only init\n");
}

TEST(RunStep, MainDoesNotRunAfterAStopInInit) {
  RunningProgram p({"a x", "proc main", "t in main", "endproc"});
  runStep(p);
  EXPECT_EQ(p.output(), "Error (line 2): boom\nCommand a, arg <x>\n");
  EXPECT_EQ(p.in.shared.shellState, state::kPrompt);
}

TEST(RunStep, MainDoesNotRunWhenInitAsksForALoad) {
  RunningProgram p({"load other", "proc main", "t in main", "endproc"});
  runStep(p);
  EXPECT_EQ(p.output(), "");
  EXPECT_EQ(p.in.shared.shellState, state::kLoad);
}

TEST(RunStep, RefusedRuns) {
  RunningProgram noMain({"proc other", "endproc"});
  runStep(noMain);
  EXPECT_EQ(noMain.output(), "Error: No main procedure\n");

  // An `endif` with no open block is an error while loading; `substr` skips that load output.
  RunningProgram withErrors({"proc main", "endif", "endproc"});
  std::string loadOutput = withErrors.output();
  runStep(withErrors);
  EXPECT_EQ(withErrors.output().substr(loadOutput.size()),
            "Error: Unable to run with the errors described\n");
  EXPECT_EQ(withErrors.in.shared.shellState, state::kPrompt);
}

}  // namespace
}  // namespace voq
