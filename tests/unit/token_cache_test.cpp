// A code line keeps its tokens after its first run; a line rewritten in
// place and a program loaded anew run their own text, not what was kept.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "program_fixture.h"

namespace voq {
namespace {

using testing::CompiledProgram;

void runMain(CompiledProgram& program) {
  program.in.shared.shellState = state::kPrompt;
  program.in.engine.runEntryPoint(program.in.symbols.sylabelline("*main"));
}

// The index of the code line whose text is `text`.
int lineOf(const CompiledProgram& program, const char* text) {
  for (int index = 0; index < program.in.code.count(); ++index) {
    if (std::strcmp(program.in.code.textAt(index), text) == 0) return index;
  }
  return -1;
}

TEST(TokenCache, RewrittenLineRunsItsNewText) {
  CompiledProgram program;
  program.compile({"proc main", "#x = 1 + 2", "t x is #x", "endproc"});
  program.finish();
  int index = lineOf(program, "#x = 1 + 2");
  ASSERT_GT(index, 0);
  runMain(program);
  runMain(program);
  EXPECT_NE(program.in.code.at(index).tokens, nullptr) << "the line keeps its tokens";

  static char rewritten[] = "#x = 10 * 5 - #x";
  program.in.code.overwrite(index, program.in.code.opcodeAt(index), rewritten);
  EXPECT_EQ(program.in.code.at(index).tokens, nullptr);
  runMain(program);
  runMain(program);
  EXPECT_EQ(program.in.shared.maxSeverity, 0) << program.output();
  EXPECT_NE(program.output().find("x is 3\nx is 3\nx is 47\nx is 3\n"), std::string::npos)
      << program.output();
}

// A counted loop line never reads past `times`, yet keeps what it read.
TEST(TokenCache, CountedLoopLineKeepsItsTokens) {
  CompiledProgram program;
  program.compile({"proc main", "#n = 0", "loop 2 + 1 times \"never read", "#n++", "endloop", "t n is #n",
                   "endproc"});
  program.finish();
  runMain(program);
  runMain(program);
  int index = lineOf(program, "2 + 1 times \"never read");
  ASSERT_GT(index, 0);
  EXPECT_NE(program.in.code.at(index).tokens, nullptr);
  EXPECT_EQ(program.in.shared.maxSeverity, 0) << program.output();
  EXPECT_NE(program.output().find("n is 3\nn is 3\n"), std::string::npos) << program.output();
}

// A closed quoted text without a sigil is kept whole; one with a sigil is
// only marked to be scanned and expanded at each use.
TEST(TokenCache, OnlyPlainQuotedTextsAreKept) {
  CompiledProgram program;
  program.compile({"proc main", "#r = \"a\\\"b\" = \"x#y\"", "endproc"});
  program.finish();
  runMain(program);
  int index = lineOf(program, "#r = \"a\\\"b\" = \"x#y\"");
  ASSERT_GT(index, 0);
  const TokenCache* kept = program.in.code.at(index).tokens.get();
  ASSERT_NE(kept, nullptr);
  ASSERT_EQ(kept->count, 6u);
  EXPECT_EQ(kept->tokens[2].code, token::kQuoted);
  EXPECT_FALSE(kept->tokens[2].rescan);
  EXPECT_TRUE(kept->tokens[4].rescan);
}

// A recursion deeper than the lines that can collect at once: the outer
// runs of the calling line give way, the innermost lines are kept on their
// first run, and every level still computes what it did.
TEST(TokenCache, DeepRecursionKeepsItsInnermostLines) {
  CompiledProgram program;
  program.compile({"proc main", "t depth *down(20)", "endproc", "numfunc down(#n)", "if #n < 1",
                   "return #n * 5", "endif", "return *down(#n - 1) + 1", "endfunc"});
  program.finish();
  runMain(program);
  int innermost = lineOf(program, "#n * 5");
  int calling = lineOf(program, "*down(#n - 1) + 1");
  ASSERT_GT(innermost, 0);
  ASSERT_GT(calling, 0);
  EXPECT_NE(program.in.code.at(innermost).tokens, nullptr);
  EXPECT_NE(program.in.code.at(calling).tokens, nullptr);
  runMain(program);
  EXPECT_EQ(program.in.shared.maxSeverity, 0) << program.output();
  EXPECT_NE(program.output().find("depth 20\ndepth 20\n"), std::string::npos) << program.output();
}

TEST(TokenCache, ReloadedProgramRunsItsOwnLines) {
  CompiledProgram program;
  program.compile({"proc main", "#x = 1 + 2", "t x is #x", "endproc"});
  program.finish();
  runMain(program);
  runMain(program);

  program.in.shared.shellState = state::kLoad;
  program.in.loader.prepare();
  program.compile({"proc main", "#x = 6 * 7", "t x is now #x", "endproc"});
  program.finish();
  runMain(program);
  EXPECT_EQ(program.in.shared.maxSeverity, 0) << program.output();
  EXPECT_NE(program.output().find("x is 3\nx is 3\nx is now 42\n"), std::string::npos) << program.output();
}

// A kept string assignment keeps its text split at its references; a
// rewritten line and a program loaded anew expand their own texts.
TEST(TokenCache, RewrittenStringAssignmentExpandsItsNewText) {
  CompiledProgram program;
  program.compile({"proc main", "$a=one", "#n = 7", "c $r=[$a|#n]", "t r is $r", "endproc"});
  program.finish();
  int index = lineOf(program, "$r=[$a|#n]");
  ASSERT_GT(index, 0);
  runMain(program);
  runMain(program);
  ASSERT_NE(program.in.code.at(index).tokens, nullptr);
  EXPECT_NE(program.in.code.at(index).tokens->split, nullptr) << "the text is kept split";

  static char rewritten[] = "$r=<#n/$a>";
  program.in.code.overwrite(index, program.in.code.opcodeAt(index), rewritten);
  runMain(program);
  runMain(program);

  program.in.shared.shellState = state::kLoad;
  program.in.loader.prepare();
  program.compile({"proc main", "$a=two", "c $r=($a)", "t r is now $r", "endproc"});
  program.finish();
  runMain(program);
  runMain(program);
  EXPECT_EQ(program.in.shared.maxSeverity, 0) << program.output();
  EXPECT_NE(program.output().find("r is [one|7]\nr is [one|7]\nr is <7/one>\nr is <7/one>\n"
                                  "r is now (two)\nr is now (two)\n"),
            std::string::npos)
      << program.output();
}

// A kept write line keeps its text split at its references too; a
// rewritten line and a program loaded anew write their own texts.
TEST(TokenCache, RewrittenWriteLineWritesItsNewText) {
  std::string path = ::testing::TempDir() + "voq_kept_write_line.txt";
  std::remove(path.c_str());
  std::string open = "#f = *open(\"" + path + "\", \"a\")";
  CompiledProgram program;
  program.compile({"proc main", open.c_str(), "$a=one", "#n = 7", "write #f, [$a|#n]", "close #f", "endproc"});
  program.finish();
  int index = lineOf(program, "#f, [$a|#n]");
  ASSERT_GT(index, 0);
  runMain(program);
  runMain(program);
  ASSERT_NE(program.in.code.at(index).tokens, nullptr);
  EXPECT_NE(program.in.code.at(index).tokens->split, nullptr) << "the text is kept split";

  static char rewritten[] = "#f, <#n/$a>";
  program.in.code.overwrite(index, program.in.code.opcodeAt(index), rewritten);
  runMain(program);
  runMain(program);

  program.in.shared.shellState = state::kLoad;
  program.in.loader.prepare();
  program.compile({"proc main", open.c_str(), "$a=two", "write #f, ($a)", "close #f", "endproc"});
  program.finish();
  runMain(program);
  runMain(program);
  EXPECT_EQ(program.in.shared.maxSeverity, 0) << program.output();
  std::ifstream file(path, std::ios::binary);
  std::string written((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  EXPECT_EQ(written, "[one|7]\n[one|7]\n<7/one>\n<7/one>\n(two)\n(two)\n");
  std::remove(path.c_str());
}

}  // namespace
}  // namespace voq
