/*
 * Tests how the compiler turns source lines into code array lines. Block statements gain helper
 * lines that carry jump targets, and `listing(from, to)` prints these as "line opcode
 * operand-or-text". The tests also cover error reports (the current code count plus the source
 * line), the flow stack whose bottom entry marks a finished procedure, and `finish`, which closes
 * open blocks and resolves statements whose names were unknown.
 */
#include <gtest/gtest.h>

#include <string>

#include "program_fixture.h"

namespace voq {
namespace {

using testing::CompiledProgram;

TEST(Compiler, IfChainGetsItsJumpLines) {
  CompiledProgram p;
  p.compile({"proc main", "t a", "t b", "t c"});
  ASSERT_EQ(p.in.code.count(), 5);
  p.compile({"if #a = 1", "t one", "elseif #a = 2", "t two", "else", "t other", "endif",
             "endproc"});
  EXPECT_EQ(p.listing(5),
            "5 if #a = 1\n"
            "6 _refend 15\n"
            "7 _jf 10\n"
            "8 t one\n"
            "9 _jendif 0\n"
            "10 elseif #a = 2\n"
            "11 _jf 14\n"
            "12 t two\n"
            "13 _jendif 0\n"
            "14 t other\n"
            "15 endif 0\n"
            "16 endproc 0\n");
  EXPECT_EQ(p.output(), "");
}

TEST(Compiler, IfWithoutAlternativeJumpsToItsEndif) {
  CompiledProgram p;
  // `then` emits nothing, and with no alternative the `_jf` targets the `endif` directly.
  p.compile({"proc main", "if #x", "then", "t yes", "endif", "endproc"});
  EXPECT_EQ(p.listing(2, 6),
            "2 if #x\n"
            "3 _refend 6\n"
            "4 _jf 6\n"
            "5 t yes\n"
            "6 endif 0\n");
  EXPECT_EQ(p.output(), "");
}

TEST(Compiler, LoopsOfEveryForm) {
  CompiledProgram p;
  p.compile({"proc main",
             "loop 3 times", "t x", "endloop",
             "loopfor #i = 1 to 10 step 3", "endloop",
             "loopwhile #n < 5", "endloop",
             "loop", "t y", "until #n > 3",
             "endproc"});
  // Every form becomes `loop N` (N is its `endloop` line), a line specific to the form, then
  // `repeats` and `endloop`. `loopwhile` tests at the top as `exit if not(...)`, while `until`
  // tests at the bottom as `exit if`.
  EXPECT_EQ(p.listing(2),
            "2 loop 6\n"
            "3 _loopcount 3 times\n"
            "4 t x\n"
            "5 repeats 0\n"
            "6 endloop 0\n"
            "7 loop 11\n"
            "8 loopfor #i = 1 to 10 step 3\n"
            "9 _loopvar #i\n"
            "10 repeats 0\n"
            "11 endloop 0\n"
            "12 loop 15\n"
            "13 exit if not(#n < 5)\n"
            "14 repeats 0\n"
            "15 endloop 0\n"
            "16 loop 20\n"
            "17 t y\n"
            "18 exit if #n > 3\n"
            "19 repeats 0\n"
            "20 endloop 0\n"
            "21 endproc 0\n");
  EXPECT_EQ(p.output(), "");
  // Every block is closed: only the bottom entry is left, marking that a
  // procedure has ended.
  EXPECT_TRUE(p.in.flow.atBottom());
  EXPECT_EQ(p.in.flow.fckind(), opcode::kAftsub);
}

TEST(Compiler, MenuEntriesChainTheirNextLines) {
  CompiledProgram p;
  p.compile({"proc main", "menu", "option a First", "t one", "help", "t hint", "endmenu Pick one",
             "endproc"});
  // `menu` points at `endmenu`, and each entry's `_refnxt` points at the next entry's line. Each
  // body ends with an implicit `exit`, and the text after `endmenu` moves to the `_endopt` line.
  EXPECT_EQ(p.listing(2),
            "2 menu 13\n"
            "3 _fstopt 0\n"
            "4 option a First\n"
            "5 _refnxt 8\n"
            "6 t one\n"
            "7 exit \n"
            "8 help \n"
            "9 _refnxt 12\n"
            "10 t hint\n"
            "11 exit \n"
            "12 _endopt Pick one\n"
            "13 endmenu 0\n"
            "14 endproc 0\n");
  EXPECT_EQ(p.output(), "");
}

TEST(Compiler, TopLevelStatementsFormInitAndHeadersRegisterLabels) {
  CompiledProgram p;
  p.compile({"t x", "proc main", "t y", "endproc", "numfunc twice(#n)", "endfunc"});
  p.finish();
  EXPECT_EQ(p.listing(0),
            "0 r \n"
            "1 proc *init__\n"
            "2 t x\n"
            "3 endproc 0\n"
            "4 proc *main\n"
            "5 t y\n"
            "6 endproc 0\n"
            "7 numericfunction *twice(#n)\n"
            "8 endfunc 0\n"
            "9 endproc 0\n");
  int kind = 0;
  EXPECT_EQ(p.in.symbols.sylabelline("*init__", &kind), 1);
  EXPECT_EQ(kind, 79);
  // The header's label is its own line, after the `endproc` that closed
  // `*init__`.
  EXPECT_EQ(p.in.symbols.sylabelline("*main", &kind), 4);
  EXPECT_EQ(kind, 79);
  EXPECT_EQ(p.in.symbols.sylabelline("*twice", &kind), 7);
  EXPECT_EQ(kind, 77);
  EXPECT_EQ(p.output(), "");
  EXPECT_TRUE(p.in.shared.canRun);
}

TEST(Compiler, OneLineStatements) {
  CompiledProgram p;
  // `greet you` is not yet a known procedure, so it keeps its text as an unknown line; `#n = 1`
  // compiles as an assignment `c` line.
  p.compile({"proc main", "xi $cmd", "cls", "cl", "r ignored", "greet you", "#n = 1", "endproc"});
  EXPECT_EQ(p.listing(2),
            "2 xi $cmd\n"
            "3 r \n"
            "4 ch \n"
            "5 cl \n"
            "6 (unknown)  greet you\n"
            "7 c (assign) #n = 1\n"
            "8 endproc 0\n");
}

TEST(Compiler, ReportsGiveTheCodeCountAndTheSourceLine) {
  CompiledProgram p;
  // Each misplaced block word reports "Unexpected" and then "Possible missing" for the innermost
  // open block. The line number is the code count, which stray lines do not advance.
  p.compile({"proc main", "if 1", "t x", "endif extra", "then", "else", "cls now", "loop",
             "endif", "endloop", "help me", "endproc"});
  EXPECT_EQ(p.output(),
            // Reported after its lines are emitted: the count after them.
            "Error (line 7): Unexpected argument\n"
            "endif extra\n"
            "Error (line 7): Unexpected then\n"
            "then\n"
            "Error (line 7): Possible missing endproc\n"
            "then\n"
            "Error (line 7): Unexpected else\n"
            "else\n"
            "Error (line 7): Possible missing endproc\n"
            "else\n"
            "Error (line 8): Unexpected argument\n"
            "cls now\n"
            "Error (line 9): Unexpected endif\n"
            "endif\n"
            "Error (line 9): Possible missing endloop\n"
            "endif\n"
            "Error (line 11): Unexpected help\n"
            "help me\n"
            "Error (line 11): Possible missing endproc\n"
            "help me\n");
  EXPECT_FALSE(p.in.shared.canRun);
}

TEST(Compiler, ThenOnlyRightAfterIf) {
  CompiledProgram p;
  // Only the first `then` after the `if` is accepted; after `t a` a `then` is unexpected.
  p.compile({"proc main", "if 1", "then", "then x", "t a", "then", "endif", "endproc"});
  EXPECT_EQ(p.output(),
            "Error (line 5): Unexpected argument\n"
            "then x\n"
            "Error (line 6): Unexpected then\n"
            "then\n"
            "Error (line 6): Possible missing endif\n"
            "then\n");
}

TEST(Compiler, ProcedureNameErrors) {
  CompiledProgram p;
  p.compile({"proc abcdefghijklmnopqrstuvwxyz", "endproc", "proc show", "endproc", "proc Show",
             "endproc"});
  EXPECT_EQ(p.output(),
            "Error (line 1): Proc/function name too long: <*abcdefghijklmnopqrst>\n"
            "proc*abcdefghijklmnopqrstuvwxyz\n"
            "Error (line 5): Duplicate proc or function name\n"
            "proc*Show\n");
  EXPECT_EQ(p.in.symbols.sylabelline("*abcdefghijklmnopqrst"), 1);
  EXPECT_EQ(p.in.symbols.sylabelline("*show"), 3);
  EXPECT_FALSE(p.in.shared.canRun);
}

TEST(Compiler, LoopforWithoutNumericVariable) {
  CompiledProgram p;
  // A string variable gives no `_loopvar` line, but the loop is still closed normally.
  p.compile({"proc main", "loopfor $s = 1 to 3", "endloop", "endproc"});
  EXPECT_EQ(p.output(),
            "Error (line 4): Bad or missing argument in loop for\n"
            "loopfor $s = 1 to 3\n");
  EXPECT_EQ(p.listing(2, 5), "2 loop 5\n3 loopfor $s = 1 to 3\n4 repeats 0\n5 endloop 0\n");
}

TEST(Compiler, AnOverlongLoopTestIsCutWithAWarning) {
  CompiledProgram p;
  // ':' repeats the previous keyword, so the argument can take 254 of the
  // line's 255 characters.
  std::string repeated = ":" + std::string(254, 'a');
  p.compile({"proc main", "loopwhile 1", repeated.c_str()});
  EXPECT_EQ(p.in.recognizer.lastOpcode, opcode::kLoopwhile);
  EXPECT_EQ(p.in.code.opcodeAt(5), opcode::kExit);
  std::string cut = std::string(p.in.code.textAt(5));
  EXPECT_EQ(cut.size(), 255u);
  EXPECT_EQ(cut, "if not(" + std::string(248, 'a'));
  EXPECT_NE(p.output().find("Warning (line 5): Prefixed string too long... truncated.\n"),
            std::string::npos);
  EXPECT_TRUE(p.in.shared.canRun);
}

TEST(Compiler, StatementsAfterAProcedureEndFormAHeaderlessProcedure) {
  CompiledProgram p;
  p.compile({"proc a", "endproc", "t stray", "t more", "proc b", "endproc"});
  EXPECT_EQ(p.output(),
            "Error (line 3): Unreachable statement(s) found after proc/function end:\n"
            "t stray\n"
            "Error (line 3): Unexpected t\n"
            "t stray\n"
            "Error (line 5): Unexpected proc\n"
            "proc*b\n"
            "Error (line 5): Possible missing endproc\n"
            "proc*b\n");
  // Both stray lines are compiled; the misplaced header registers nothing.
  EXPECT_EQ(p.listing(3, 5), "3 t stray\n4 t more\n5 endproc 0\n");
  EXPECT_EQ(p.in.symbols.sylabelline("*b"), 0);
  EXPECT_TRUE(p.in.flow.atBottom());
}

TEST(Compiler, TheBottomEntrySurvivesStrayEndLines) {
  // Every sequence keeps exactly one bottom entry and never reports an
  // internal error; the load already carries errors and will not run.
  const std::initializer_list<const char*> programs[] = {
      {"endproc", "t x", "endfunc", "proc main", "endproc"},
      {"endfunc", "endproc", "endproc"},
      {"proc a", "endproc", "endproc", "endfunc", "t x", "proc b", "proc c", "endproc"},
      {"proc a", "endproc", "t x", "endfunc", "proc b", "endproc"},
      {"t x", "if 1", "proc a", "endfunc", "endproc", "numfunc f", "endproc"},
  };
  for (const auto& lines : programs) {
    CompiledProgram p;
    p.compile(lines);
    EXPECT_FALSE(p.in.flow.empty()) << *lines.begin();
    EXPECT_TRUE(p.in.flow.atBottom()) << *lines.begin();
    EXPECT_EQ(p.output().find("internal error"), std::string::npos) << p.output();
    EXPECT_FALSE(p.in.shared.canRun);
    // After `finish` even the bottom entry is gone.
    p.finish();
    EXPECT_TRUE(p.in.flow.empty());
  }
}

TEST(Compiler, StrayEndAtTheStartIsReportedAndLaterHeadersStillCompile) {
  CompiledProgram p;
  p.compile({"endproc", "proc main", "endproc"});
  EXPECT_EQ(p.output(),
            "Error (line 1): Unexpected endproc\n"
            "endproc\n"
            "Error (line 1): Unexpected endproc\n"
            "endproc\n");
  EXPECT_EQ(p.in.symbols.sylabelline("*main"), 1);
  EXPECT_EQ(p.listing(1), "1 proc *main\n2 endproc 0\n");
}

TEST(Compiler, InternalOpcodesArriveOnlyPretokenisedAndAreRefused) {
  CompiledProgram p;
  p.compile({"proc main"});
  p.in.preprocessor.tokenPragma = true;
  // The first byte is the raw `_jf` opcode, which is accepted as a token only while `tokenPragma`
  // is set.
  const char line[] = {static_cast<char>(opcode::kJf), ' ', '5', '\0'};
  p.compile({line});
  p.in.preprocessor.tokenPragma = false;
  EXPECT_EQ(p.output(), "Error (line 2): Unexpected _jf\n" + std::string(line) +
                            "\nError (line 2): Possible missing endproc\n" + line + "\n");
  EXPECT_EQ(p.in.code.count(), 2);
}

TEST(Compiler, FinishReportsOpenBlocksAndResolvesUnknownStatements) {
  CompiledProgram p;
  p.compile({"greet Ann", "nosuch 1", "proc greet", "if 1", "loop 3 times"});
  p.finish();
  EXPECT_EQ(p.output(),
            "Error (line 11): Possible missing endloop\n"
            "\n"
            "Error (line 11): Possible missing endif\n"
            "\n"
            "Error (line 11): Possible missing endproc\n"
            "\n"
            "Error (line 3): Unknown command\n"
            "Command (unknown), arg < nosuch 1>\n");
  EXPECT_EQ(p.listing(2, 3), "2 call *greet Ann\n3 (unknown)  nosuch 1\n");
  EXPECT_EQ(p.in.code.opcodeAt(p.in.code.count() - 1), opcode::kEndproc);
  EXPECT_EQ(p.in.shared.shellState, state::kResolveAfterLoad);
  EXPECT_TRUE(p.in.flow.empty());
}

}  // namespace
}  // namespace voq
