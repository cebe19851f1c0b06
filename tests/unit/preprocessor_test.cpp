#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "test_budget.h"
#include "platform/host.h"
#include "shell/interpreter.h"

namespace voq {
namespace {

struct PreprocessorTest : ::testing::Test {
  PreprocessorTest() : host(kTestBudget, ""), in(host) {}

  // Preprocesses `text` in a fresh 256-byte line buffer (with the spare
  // byte the interpreter's line buffers have) and gives back what is left
  // of the line.
  std::string run(const std::string& text) {
    // Zeroing supplies the terminator that memcpy does not copy, so the text must be shorter than
    // 256 bytes.
    std::memset(line, 0, sizeof line);
    std::memcpy(line, text.data(), text.size());
    // Passing 256 leaves the last byte for the terminator even when expansion fills all 256 usable
    // bytes... the limit checked below is 255.
    in.preprocessor.preprocess(line, sizeof line - 1);
    return line;
  }
  std::string value(const char* name) {
    const char* text = in.symbols.sytext(name);
    // sytext gives null for a name that is not defined.
    return text ? text : "<undefined>";
  }

  char line[256 + 1];
  Host host;
  Interpreter in;
};

TEST_F(PreprocessorTest, DefineAndSubstitute) {
  EXPECT_EQ(run(".DEFINE .Max 10"), "");
  EXPECT_EQ(value(".max"), "10");
  struct Case { const char* line; const char* result; };
  // Names match without regard to case; a name is only replaced where it ends at a non-name
  // character, so ".maxi" stays, ".max.max" gives "1010", "..max" keeps its first dot and "3.5" is
  // untouched.
  const Case cases[] = {
      {"t .max items", "t 10 items"}, {"#n = .MAX", "#n = 10"},
      {"t .max.max", "t 1010"},       {"t 3.5 .maxi .", "t 3.5 .maxi ."},
      {".foo bar", ".foo bar"},       {".include .max", ".include 10"},
      {"..max", ".10"},
  };
  for (const Case& c : cases) EXPECT_EQ(run(c.line), c.result) << c.line;
  EXPECT_EQ(host.captured(), "");
}

TEST_F(PreprocessorTest, DefinitionTexts) {
  run(".define .a 1");
  run(".define .b .a+1");  // constants already defined are substituted
  run(".define .x  5");    // one blank separates, the second belongs to the text
  run(".define .e");
  run(".define .later .c");  // .c is not defined yet: substituted at use
  run(".define .c 3");
  run(".define\t.tab\tx");
  EXPECT_EQ(value(".b"), "1+1");
  EXPECT_EQ(value(".x"), " 5");
  EXPECT_EQ(value(".e"), "");
  EXPECT_EQ(value(".tab"), "\tx");
  EXPECT_EQ(run("t .later"), "t 3");
  EXPECT_EQ(run("t <.e>"), "t <>");
  // Each of the seven successful definitions counts, including the empty one.
  EXPECT_EQ(in.preprocessor.constantCount, 7);
}

TEST_F(PreprocessorTest, RedefineAndRemove) {
  run(".define .m 1");
  // A redefinition is refused with a warning and the first text stays.
  EXPECT_EQ(run(".define .m 2"), "");
  EXPECT_EQ(host.captured(), "Warning: Redefined name .m (ignored)\n");
  EXPECT_EQ(value(".m"), "1");

  // Removal also ignores case and lowers the count; removing an unknown name leaves the count
  // alone.
  EXPECT_EQ(run(".undefine .M"), "");
  EXPECT_EQ(value(".m"), "<undefined>");
  EXPECT_EQ(in.preprocessor.constantCount, 0);
  EXPECT_EQ(run(".undef .nosuch"), "");
  EXPECT_EQ(in.preprocessor.constantCount, 0);
  EXPECT_EQ(run("t .m"), "t .m");
}

TEST_F(PreprocessorTest, BadConstantNames) {
  // Each bad line runs in a fresh interpreter so its message is checked alone: a name without a
  // leading dot, one with a digit after the dot, and a missing name all fail.
  for (const char* bad : {".define x 5", ".define .5 x", ".undef", ".define"}) {
    Host h(kTestBudget, "");
    Interpreter fresh(h);
    char buffer[256] = {};
    std::strcpy(buffer, bad);
    fresh.preprocessor.preprocess(buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(h.captured(), std::string("Error: Bad constant name:\n") + bad + "\n");
    EXPECT_EQ(fresh.preprocessor.constantCount, 0);
  }
}

TEST_F(PreprocessorTest, Pragmas) {
  struct Case { const char* line; int prep; };
  const Case cases[] = {
      {".pragma prep 2", 2},     {".pragma  PREP   1", 1}, {".PRAGMA prep\t-3", -3},
      {".pragma prep", 0},       {".pragma prep 7x", 7},   {".pragma prep 99999", 32767},
      {".pragma prep -99999", -32768},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(run(c.line), "") << c.line;
    EXPECT_EQ(in.preprocessor.prepLevel, c.prep) << c.line;
  }
  EXPECT_EQ(run(".pragma something"), "");
  EXPECT_FALSE(in.preprocessor.tokenPragma);
  EXPECT_FALSE(in.preprocessor.noCaseMap);
  run(".pragma token");
  run(".pragma No_Case_Map");
  EXPECT_TRUE(in.preprocessor.tokenPragma);
  EXPECT_TRUE(in.preprocessor.noCaseMap);
  EXPECT_EQ(host.captured(), "");

  in.preprocessor.endOfFile();
  EXPECT_EQ(in.preprocessor.prepLevel, 0);
  EXPECT_FALSE(in.preprocessor.tokenPragma);
  EXPECT_TRUE(in.preprocessor.noCaseMap);
}

TEST_F(PreprocessorTest, SubstitutionThatOverflowsIsCut) {
  run(".define .long " + std::string(100, 'x'));
  // 2 + 100 + 1 + 190 = 293 bytes would not fit, so the line is cut to 255 with a warning.
  std::string result = run("t .long " + std::string(190, 'y'));
  EXPECT_EQ(result.size(), 255u);
  EXPECT_EQ(result.substr(0, 102), "t " + std::string(100, 'x'));
  EXPECT_EQ(host.captured(), "Warning: Expanded string too long... truncated.\n");
}

// A definition substitutes the constants already defined, so a circle
// always closes in one constant whose text names itself.
TEST_F(PreprocessorTest, SelfReferenceStops) {
  run(".define .a .a");
  // The substitution stops, leaving ".a" in place, and warns once.
  EXPECT_EQ(run("t .a"), "t .a");
  EXPECT_EQ(host.captured(), "Warning: Runaway constant substitution... stopped.\n");
}

TEST_F(PreprocessorTest, GrowingSelfReferenceFillsTheLineOnce) {
  run(".define .g .h");
  run(".define .h x.g y");  // .g is substituted: .h names itself
  EXPECT_EQ(value(".h"), "x.h y");
  // ".h" grows by two characters on every round, so expansion runs until the line is full and ends
  // with the truncation warning.
  std::string result = run("t .h");
  EXPECT_EQ(result.size(), 255u);
  EXPECT_EQ(host.captured(), "Warning: Expanded string too long... truncated.\n");
}

TEST_F(PreprocessorTest, ForgetConstants) {
  run(".define .one 1");
  // All constants go at once and the count returns to zero.
  in.preprocessor.forgetConstants();
  EXPECT_EQ(in.preprocessor.constantCount, 0);
  EXPECT_EQ(value(".one"), "<undefined>");
  EXPECT_EQ(run("t .one"), "t .one");
}

}  // namespace
}  // namespace voq
