// `xi` keeps one saved text: the placeholder that held the previous one
// goes back to an empty `r` line, so no code line is left with a freed
// text (the debugger's listing and error contexts read every line).
#include <gtest/gtest.h>

#include "program_fixture.h"

namespace voq {
namespace {

TEST(RuntimeStatement, OnlyTheLatestPlaceholderHoldsABuiltStatement) {
  testing::CompiledProgram program;
  program.compile({"proc main", "xi t one", "xi t two", "endproc"});
  program.finish();
  program.in.shared.shellState = state::kPrompt;
  program.in.engine.runEntryPoint(program.in.symbols.sylabelline("*main"));
  EXPECT_EQ(program.output(), "one\ntwo\n");
  EXPECT_EQ(program.listing(2, 5),
            "2 xi t one\n"
            "3 r \n"
            "4 xi t two\n"
            "5 t two\n");
}

// A statement built over and over in a loop leaves nothing behind per pass.
TEST(RuntimeStatement, ALoopOfBuiltStatementsKeepsNoTokensPerPass) {
  testing::CompiledProgram program;
  program.compile({"proc main", "#n = 0", "loop 50 times", "#n += 1", "xi \\#m = #n * 2", "endloop",
                   "endproc"});
  program.finish();
  program.in.shared.shellState = state::kPrompt;
  program.in.engine.runEntryPoint(program.in.symbols.sylabelline("*main"));
  EXPECT_EQ(program.in.symbols.sylookup("#m")->value, 100);
  EXPECT_EQ(program.in.code.retiredTokenSets(), 0u);
}

}  // namespace
}  // namespace voq
