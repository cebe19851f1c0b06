#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "test_budget.h"
#include "platform/host.h"
#include "shell/interpreter.h"

namespace voq {
namespace {

struct RecognizerTest : ::testing::Test {
  RecognizerTest() : host(kTestBudget, ""), in(host) {}

  // Recognises `text` in a fresh line buffer.
  StatementRecord recognise(const std::string& text) {
    std::memset(line, 0, sizeof line);
    std::memcpy(line, text.data(), text.size());
    return in.recognizer.recognise(line);
  }

  char line[Recognizer::kLineBuffer];
  Host host;
  Interpreter in;
};

TEST_F(RecognizerTest, KeywordsAndArguments) {
  struct Case { const char* line; int opcode; const char* text; };
  const Case cases[] = {
      // Case folds; blanks inside a keyword are passed over.
      {"ENDIF", 85, ""}, {"EndIf", 85, ""}, {"end if", 85, ""}, {"end proc", 89, ""},
      {"loop for #i = 1 to 5", 69, "#i = 1 to 5"}, {"loop while #n", 18, "#n"},
      {"else if #x", 72, "#x"}, {"elseif #x", 72, "#x"},
      // Letters that run together into a keyword make that keyword.
      {"t s", 28, ""}, {"a h", 36, ""},
      // The first word alone when the joined words are no keyword.
      {"t hello", 25, "hello"}, {"tsh text", 29, "text"}, {"t\tx", 25, "x"},
      {"t hello ; note", 25, "hello ; note"}, {"if 1", 76, "1"},
      // Trailing white space goes; a ':' keeps the leading white space.
      {"t   x   ", 25, "x"}, {"t: two  spaces", 25, " two  spaces"}, {"write:  x ", 31, "  x"},
      {"t   \t ", 25, ""}, {"t::x", 25, ":x"},
      // Assignments.
      {"#n = 5", 6, "#n = 5"}, {"c #n = 5", 6, "#n = 5"}, {"$s = x  ", 6, "$s = x"},
      // Procedure names get their '*'.
      {"call show 3", 8, "*show 3"}, {"call *show 3", 8, "*show 3"},
      {"proc greet", 79, "*greet"}, {"numfunc twice(#x)", 77, "*twice(#x)"},
      {"strfunction f", 82, "*f"}, {"call", 8, "*"},
      // No keyword: a blank goes in front for the implicit call.
      {"yes", 83, " yes"}, {"zap it", 83, " zap it"}, {"9lives", 83, " 9lives"},
      {"callshow", 83, " callshow"},
      {"!x", 83, " !x"}, {"  t hello", 83, "   t hello"}, {"*main", 83, " *main"},
      {"abcdefghijklmnopqrstu", 83, " abcdefghijklmnopqrstu"},
      {"stringfunc f", 83, " stringfunc f"},
  };
  for (const Case& c : cases) {
    StatementRecord statement = recognise(c.line);
    EXPECT_EQ(statement.opcode, c.opcode) << c.line;
    EXPECT_STREQ(statement.text, c.text) << c.line;
  }
  EXPECT_EQ(host.captured(), "");
}

TEST_F(RecognizerTest, ColonRepeatsTheLastStatement) {
  // Before any statement the repeat is unknown, with no blank inserted.
  StatementRecord first = recognise(":x");
  EXPECT_EQ(first.opcode, 83);
  EXPECT_STREQ(first.text, "x");

  recognise("t one");
  StatementRecord again = recognise(": two");
  EXPECT_EQ(again.opcode, 25);
  EXPECT_STREQ(again.text, " two");

  // An unknown line is remembered as well.
  recognise("zap");
  EXPECT_EQ(recognise(": y").opcode, 83);

  // A repeated call has no room for a '*' in front: the name stays as
  // written and nothing is written outside the line.
  recognise("call show");
  StatementRecord call = recognise(":show 3");
  EXPECT_EQ(call.opcode, 8);
  EXPECT_STREQ(call.text, "show 3");
  EXPECT_EQ(call.text, line + 1);
}

TEST_F(RecognizerTest, TokenPragmaTakesTheOpcodeByte) {
  recognise("t before");
  in.preprocessor.tokenPragma = true;
  struct Case { const char* line; int opcode; const char* text; };
  const Case cases[] = {{"\x19 hello ", 25, "hello "}, {"\x19", 25, ""}, {"\x55:x", 85, "x"}};
  for (const Case& c : cases) {
    StatementRecord statement = recognise(c.line);
    EXPECT_EQ(statement.opcode, c.opcode);
    EXPECT_STREQ(statement.text, c.text);
  }
  in.preprocessor.tokenPragma = false;
  EXPECT_EQ(recognise(":x").opcode, 25);  // the token lines did not change it
}

TEST_F(RecognizerTest, UnknownFullLineLosesItsLastCharacter) {
  StatementRecord fits = recognise(std::string(254, 'z'));
  EXPECT_EQ(std::strlen(fits.text), 255u);
  EXPECT_EQ(host.captured(), "");

  StatementRecord full = recognise(std::string(254, 'z') + "y");
  EXPECT_EQ(full.opcode, 83);
  EXPECT_EQ(std::string(full.text), " " + std::string(254, 'z'));
  EXPECT_EQ(host.captured(), "Warning: Prefixed string too long... truncated.\n");
}

TEST_F(RecognizerTest, ImplicitCallOfAKnownProcedure) {
  in.symbols.sylabel("*greet", 79, 5);
  for (const char* typed : {"greet Ann", "GREET Ann"}) {
    StatementRecord statement = recognise(typed);
    ASSERT_EQ(statement.opcode, 83);
    EXPECT_TRUE(in.recognizer.implicitCall(statement));
    EXPECT_EQ(statement.opcode, 8);
    EXPECT_EQ(std::string(statement.text), std::string("*") + (typed + 0));
  }
  EXPECT_EQ(host.captured(), "");

  StatementRecord unknown = recognise("greeting");
  EXPECT_FALSE(in.recognizer.implicitCall(unknown));
  EXPECT_EQ(unknown.opcode, 83);
  EXPECT_STREQ(unknown.text, " greeting");
  EXPECT_EQ(host.captured(), "Error: Unknown command\n");
}

TEST_F(RecognizerTest, ImplicitCallOfAnEmptyText) {
  Opcode op = opcode::kUnknown;
  char text[] = "";
  EXPECT_FALSE(in.recognizer.implicitCall(op, text));
  EXPECT_EQ(host.captured(), "Error: Unknown command\n");
}

}  // namespace
}  // namespace voq
