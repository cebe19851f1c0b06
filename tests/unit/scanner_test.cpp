#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "test_budget.h"
#include "case_name.h"
#include "platform/host.h"
#include "shell/interpreter.h"

namespace voq {
namespace {

struct Fixture {
  Fixture() { in.scanner.lxclear(); }
  Host host{kTestBudget, ""};
  Interpreter in{host};
  Scanner& scanner = in.scanner;

  // Every token of `text`, each as its code and what it carries: the
  // name, the number or the quoted string. Stops after an unknown
  // character, which the scanner never passes.
  std::string tokens(const char* text) {
    scanner.lxbegin(text);
    std::string out;
    for (int i = 0; i < 40; ++i) {
      token::Code code = scanner.gettok();
      if (code == token::kEndOfText) break;
      const ScanContext& c = *scanner.top();
      if (!out.empty()) out += ' ';
      out += std::to_string(code);
      if (c.name[0] != '\0') out += std::string(":") + c.name;
      if (code == token::kNumber || code == token::kNumberTooBig) out += ":" + std::to_string(c.value);
      if (code == token::kQuoted) out += std::string(":") + c.string;
      scanner.eattok();
      if (code == token::kUnknownChar) break;
    }
    return out;
  }
};

struct TokenCase {
  const char* text;
  const char* tokens;
};

// How gtest shows a case in its listing and in a failure.
void PrintTo(const TokenCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class TokenTable : public testing::TestWithParam<TokenCase> {};

TEST_P(TokenTable, ScansTheText) {
  Fixture f;
  f.in.symbols.sylabel("*main", 79, 5);
  f.in.symbols.sylabel("*num", 77, 9);
  f.in.symbols.sylabel("*str", 82, 12);
  EXPECT_EQ(f.tokens(GetParam().text), GetParam().tokens) << GetParam().text;
  EXPECT_EQ(f.host.captured(), "") << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TokenTable,
    testing::Values(
        // Punctuation and the two-character operators.
        TokenCase{"( ) , : [ ] /", "191 192 193 194 195 196 186"},
        TokenCase{"+ - ++ -- += -=", "180 181 178 179 183 184"},
        TokenCase{"< <= = == <> >= >", "171 172 173 177 176 174 175"},
        TokenCase{"1--2", "198:1 179 198:2"},
        TokenCase{"1 - -2", "198:1 181 181 198:2"},
        TokenCase{"\t 7 \r\n", "198:7"},
        // Numbers: the limit, leading zeros, no decimal point.
        TokenCase{"2147483639", "198:2147483639"},
        TokenCase{"2147483640", "200:2147483640"},
        TokenCase{"99999999999999 1", "200:2147483640 198:1"},
        TokenCase{"000012", "198:12"},
        TokenCase{"12.5", "198:12 205"},
        // Variables, folded; lone sigils.
        TokenCase{"#A #a $Name_2", "199:#a 199:#a 201:$name_2"},
        TokenCase{"#1 $", "212 198:1 213"},
        TokenCase{"#a*#b", "199:#a 185 199:#b"},
        TokenCase{"#a*b", "199:#a 204:*b"},
        TokenCase{"2 * 3", "198:2 185 198:3"},
        // Function and procedure names carry their label kind.
        TokenCase{"*Main *num *STR *nope", "79:*main 77:*num 82:*str 204:*nope"},
        // Word operators match as prefixes, in their order.
        TokenCase{"or and not mod rem if has contains to step times",
                  "182 187 190 188 189 76 209 210 218 217 216"},
        TokenCase{"ORDER", "182 206:der"},
        TokenCase{"Times", "216"},
        TokenCase{"tom nothing", "218 206:m 190 206:hing"},
        TokenCase{"Hello x_1", "206:hello 206:x_1"},
        TokenCase{"abcdefghijklmnopqrstu", "206:abcdefghijklmnopqrst 206:u"},
        // Quoted strings keep their backslashes.
        TokenCase{"\"a\\\"b\" 1", "208:a\\\"b 198:1"},
        TokenCase{"\"a\\\\\" 1", "208:a\\\\ 198:1"},
        TokenCase{"\"\"", "208:"},
        // Anything else stops the scan where it stands.
        TokenCase{"@", "205"},
        TokenCase{"\x84", "205"}),
    [](const testing::TestParamInfo<TokenCase>& row) {
      return readableCaseName(row.index, row.param.text);
    });

TEST(Scanner, GettokTwiceReturnsTheSameTokenWithoutMoving) {
  Fixture f;
  f.scanner.lxbegin("12 + x");
  EXPECT_EQ(f.scanner.gettok(), token::kNumber);
  std::size_t offset = f.scanner.lxoffset();
  EXPECT_EQ(f.scanner.gettok(), token::kNumber);
  EXPECT_EQ(f.scanner.lxoffset(), offset);
  EXPECT_FALSE(f.scanner.lxaccept(token::kPlus));
  EXPECT_TRUE(f.scanner.lxaccept(token::kNumber));
  EXPECT_TRUE(f.scanner.lxaccept(token::kPlus));
  // An unknown character is met again and again.
  f.scanner.lxbegin(".");
  EXPECT_EQ(f.scanner.gettok(), token::kUnknownChar);
  f.scanner.eattok();
  EXPECT_EQ(f.scanner.gettok(), token::kUnknownChar);
}

TEST(Scanner, ConsumingClearsWhatTheTokenCarried) {
  Fixture f;
  f.scanner.lxbegin("#abc");
  f.scanner.gettok();
  f.scanner.eattok();
  const ScanContext& c = *f.scanner.top();
  EXPECT_EQ(c.pending, token::kNone);
  EXPECT_EQ(c.value, 0);
  EXPECT_STREQ(c.name, "");
}

TEST(Scanner, NamesLongerThanTwentyCharacters) {
  Fixture f;
  f.in.shared.shellState = state::kRun;  // reports show no position
  EXPECT_EQ(f.tokens("#abcdefghijklmnopqrstu"), "199:#abcdefghijklmnopqrst 206:u");
  EXPECT_EQ(f.host.captured(), "Error: Name too long: <#abcdefghijklmnopqrst>\n");
  EXPECT_EQ(f.in.shared.shellState, state::kPrompt);
  EXPECT_EQ(f.tokens("*abcdefghijklmnopqrstuv"), "204:*abcdefghijklmnopqrst 206:uv");
  EXPECT_EQ(f.tokens("#abcdefghijklmnopqrst+1"), "199:#abcdefghijklmnopqrst 180 198:1");
  EXPECT_EQ(f.host.captured(),
            "Error: Name too long: <#abcdefghijklmnopqrst>\n"
            "Error: Name too long: <*abcdefghijklmnopqrst>\n");
}

TEST(Scanner, QuotedStringLimits) {
  Fixture f;
  std::string s256(256, 'x');
  std::string quoted = "\"" + s256 + "\" 5";
  EXPECT_EQ(f.tokens(quoted.c_str()), "208:" + s256 + " 198:5");
  EXPECT_EQ(f.host.captured(), "");

  // 257 characters and the closing quote: too long, the quote is passed.
  quoted = "\"" + s256 + "y\" 5";
  EXPECT_EQ(f.tokens(quoted.c_str()), "208:" + s256 + " 198:5");
  EXPECT_EQ(f.host.captured(), "Error: Quoted string too long\n");

  // 257 characters and the end of the text: missing close quote.
  quoted = "\"" + s256 + "y";
  EXPECT_EQ(f.tokens(quoted.c_str()), "208:" + s256);
  EXPECT_EQ(f.host.captured(), "Error: Quoted string too long\nError: Missing close quote\n");

  // Quiet while `*isnumexp` scans; the string ends the same way.
  f.scanner.quietQuotes = true;
  EXPECT_EQ(f.tokens("\"abc"), "208:abc");
  quoted = "\"" + s256 + "y\" 5";
  EXPECT_EQ(f.tokens(quoted.c_str()), "208:" + s256 + " 198:5");
  EXPECT_EQ(f.host.captured(), "Error: Quoted string too long\nError: Missing close quote\n");
}

TEST(Scanner, QuotedStringsAreExpandedWhenScanned) {
  Fixture f;
  f.in.vars.setstr("$who", "Ann");
  EXPECT_EQ(f.tokens("\"hi $who \\$who\""), "208:hi Ann \\$who");
  f.in.vars.setstr("$who", "Bob");
  EXPECT_EQ(f.tokens("\"hi $who\""), "208:hi Bob");
}

TEST(Scanner, SubscriptsBecomeThreeDigits) {
  Fixture f;
  f.in.vars.setnum("#i", 2);
  EXPECT_EQ(f.tokens("#a[#i+1] $s[ 0 ]+x #b[999]"), "199:#a003 201:$s000 180 206:x 199:#b999");
  EXPECT_EQ(f.host.captured(), "");
  EXPECT_EQ(f.scanner.depth(), 1);

  f.in.shared.shellState = state::kRun;  // reports show no position
  EXPECT_EQ(f.tokens("#a[1000]"), "199:#a 195 198:1000 196");
  EXPECT_EQ(f.host.captured(), "Error: Bad subscript\n");
  EXPECT_EQ(f.in.shared.shellState, state::kPrompt);
  EXPECT_EQ(f.scanner.depth(), 1);
}

TEST(Scanner, StatementHelpers) {
  Fixture f;
  f.scanner.lxbegin("  #count, rest of it");
  EXPECT_EQ(f.scanner.lxskip(), '#');
  EXPECT_EQ(f.scanner.lxoffset(), 2u);
  EXPECT_EQ(f.scanner.gettok(), token::kNumVariable);
  char name[22];
  f.scanner.takename(name, 21);
  EXPECT_STREQ(name, "#count");
  EXPECT_EQ(f.scanner.top()->pending, token::kNone);
  EXPECT_TRUE(f.scanner.lxaccept(token::kComma));
  char rest[8];
  f.scanner.resttext(rest, 7);
  EXPECT_STREQ(rest, " rest o");
  f.scanner.resttext(rest, 7);  // nothing moved
  EXPECT_STREQ(rest, " rest o");

  f.in.shared.shellState = state::kRun;  // reports show no position
  f.scanner.lxend();
  EXPECT_EQ(f.host.captured(), "Error: Extra text in line\n");
  EXPECT_EQ(f.scanner.gettok(), token::kBareName);  // still pending
  f.scanner.lxbegin("   ");
  f.scanner.lxend();
  EXPECT_EQ(f.host.captured(), "Error: Extra text in line\n");
}

TEST(Scanner, NestedContextsLeaveTheCallersScanAlone) {
  Fixture f;
  std::size_t base = f.host.budget().used();
  f.scanner.lxbegin("1 + 2");
  EXPECT_EQ(f.scanner.gettok(), token::kNumber);
  f.scanner.eattok();
  EXPECT_EQ(f.scanner.gettok(), token::kPlus);  // pending in the caller

  ASSERT_TRUE(f.scanner.lxpush("#inner"));
  EXPECT_EQ(f.host.budget().used(), base + Scanner::kContextBytes);
  EXPECT_EQ(f.scanner.gettok(), token::kNumVariable);
  f.scanner.lxpop();

  EXPECT_EQ(f.scanner.gettok(), token::kPlus);
  f.scanner.eattok();
  EXPECT_EQ(f.scanner.gettok(), token::kNumber);
  EXPECT_EQ(f.scanner.top()->value, 2);
  EXPECT_EQ(f.host.budget().used(), base);
}

TEST(Scanner, PushedCopyIsOwnedAndReleased) {
  Fixture f;
  std::size_t base = f.host.budget().used();
  char text[] = "42";
  ASSERT_TRUE(f.scanner.lxpushcopy(text));
  EXPECT_EQ(f.host.budget().used(), base + Scanner::kContextBytes + 3);
  text[0] = '7';  // the context scans its own copy
  EXPECT_EQ(f.scanner.gettok(), token::kNumber);
  EXPECT_EQ(f.scanner.top()->value, 42);
  f.scanner.lxpopfree();
  EXPECT_EQ(f.host.budget().used(), base);
  // A plain pop releases an owned copy too, so none is ever lost.
  ASSERT_TRUE(f.scanner.lxpushcopy("123"));
  f.scanner.lxclear();
  EXPECT_EQ(f.scanner.depth(), 1);
  EXPECT_EQ(f.host.budget().used(), base);
}

TEST(Scanner, InternalErrorsWithoutAContext) {
  Fixture f;
  f.in.shared.shellState = state::kRun;  // reports show no position
  f.scanner.lxpop();
  EXPECT_EQ(f.scanner.top(), nullptr);
  EXPECT_EQ(f.in.shared.shellState, state::kRun);  // one context was there
  f.scanner.lxpop();
  EXPECT_EQ(f.host.captured(), "Error: VOQ internal error 204\n");
  f.scanner.lxbegin("1");
  f.scanner.eattok();
  EXPECT_EQ(f.host.captured(),
            "Error: VOQ internal error 204\n"
            "Error: VOQ internal error 205\n"
            "Warning: VOQ internal error 208\n");
  // The rest is harmless without a context.
  EXPECT_EQ(f.scanner.gettok(), token::kEndOfText);
  EXPECT_FALSE(f.scanner.lxaccept(token::kNumber));
  EXPECT_EQ(f.scanner.lxoffset(), 0u);
  char buffer[4];
  f.scanner.takename(buffer, 3);
  EXPECT_STREQ(buffer, "");
}

TEST(Scanner, OutOfMemoryForAContext) {
  Host host(Scanner::kContextBytes + 10, "");
  Interpreter in(host);
  in.scanner.lxclear();
  // While loading the report only prevents the run; nothing is pushed.
  in.shared.shellState = state::kLoad;
  EXPECT_FALSE(in.scanner.lxpush("#x"));
  EXPECT_EQ(in.scanner.depth(), 1);
  EXPECT_FALSE(in.shared.canRun);
  EXPECT_NE(host.captured().find("Out of memory in lxpush #x."), std::string::npos);
  EXPECT_FALSE(in.scanner.lxpushcopy("abcdefghijk"));
  EXPECT_NE(host.captured().find("Out of memory in strsaveabcdefghijk."), std::string::npos);
  EXPECT_EQ(in.scanner.depth(), 1);
  // Anywhere else it ends the interpreter.
  in.shared.shellState = state::kRunning;
  try {
    in.scanner.lxpush("#y");
    FAIL() << "no exit";
  } catch (const HostExit& exit) {
    EXPECT_EQ(exit.status, 1);
  }
}

}  // namespace
}  // namespace voq
