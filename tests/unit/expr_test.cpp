/*
 * Tests of the numeric expression evaluator and the wrapping arithmetic helpers. Fixture gives an
 * interpreter its predefined variables and two labels, *f and *s, whose calls go to FakeCalls. It
 * then evaluates one text at a chosen severity and reports success, the value and the token left
 * pending. A parameterised table checks value and messages case by case. The focused tests cover
 * where parsing stops, the case rule for string comparisons, pattern captures, function calls,
 * strval and numval, and subscripts.
 */
#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <string>

#include "test_budget.h"
#include "case_name.h"
#include "expr/arithmetic.h"
#include "platform/host.h"
#include "shell/interpreter.h"

namespace voq {
namespace {

// Functions for expressions to call: `*f(n)` gives n times 10 (no
// argument: 0) and `*s` leaves "hello". Each call is counted.
class FakeCalls : public ExpressionCalls {
 public:
  explicit FakeCalls(Interpreter& in) : in_(in) {}
  int calls = 0;

  // Eats the call token itself, then reads an optional argument in parentheses. The argument is
  // evaluated at severity 0, so a bad one adds no message, and the closing parenthesis is accepted
  // only if present. The result is argument times 10, wrapping, so *f(4) gives 40.
  std::int32_t callInExpression() override {
    ++calls;
    Scanner& scanner = in_.scanner;
    scanner.eattok();
    std::int32_t argument = 0;
    // Without a parenthesis the argument stays 0, so the call yields 0.
    if (scanner.lxaccept(token::kLeftParen)) {
      in_.evaluator.numexp(argument, 0);
      scanner.lxaccept(token::kRightParen);
    }
    return arith::multiply(argument, 10);
  }
  // Whatever the call, the string result is the same fixed text.
  const char* stringResult() const override { return "hello"; }

 private:
  Interpreter& in_;
};

struct Fixture {
  Fixture() {
    in.scanner.lxclear();
    in.vars.createPredefined();
    in.symbols.sylabel("*f", 77, 20);
    in.symbols.sylabel("*s", 82, 30);
    in.evaluator.setCalls(&calls);
    // The running state, as opposed to kPrompt, which the table and some tests switch to so
    // messages carry no line position.
    in.shared.shellState = state::kRunning;
  }
  Host host{kTestBudget, ""};
  Interpreter in{host};
  FakeCalls calls{in};

  struct Outcome {
    bool ok;
    std::int32_t value;
    token::Code next;  // the token left pending
  };

  // Starts the scanner on the text, evaluates one expression and reads, without consuming, the
  // token that stopped it.
  Outcome eval(const char* text, int sev = severity::kStop) {
    in.scanner.lxbegin(text);
    // The -999 marker shows whether a failed evaluation touched the value; the table compares the
    // value only for cases that succeed.
    std::int32_t value = -999;
    bool ok = in.evaluator.numexp(value, sev);
    return {ok, value, in.scanner.gettok()};
  }
};

struct ExprCase {
  const char* text;
  int sev;
  bool ok;
  std::int32_t value;  // when ok
  // Messages as the host captured them, each ending in a line feed; an empty string means nothing
  // was written.
  const char* output;  // the messages, one per line
};

// How gtest shows a case in its listing and in a failure.
void PrintTo(const ExprCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

constexpr int kStop = severity::kStop;
constexpr int kWarn = severity::kWarning;

class ExprTable : public testing::TestWithParam<ExprCase> {};

// Each case gets a fresh Fixture with #n = 5, #big = INT_MAX, and $ref holding the name $name.
TEST_P(ExprTable, ValueAndMessages) {
  const ExprCase& c = GetParam();
  Fixture f;
  f.in.vars.setnum("#n", 5);
  f.in.vars.setnum("#big", INT_MAX);
  f.in.vars.setstr("$name", "Ann");
  f.in.vars.setstr("$ref", "$name");
  f.in.shared.shellState = state::kPrompt;  // messages without a position
  Fixture::Outcome r = f.eval(c.text, c.sev);
  EXPECT_EQ(r.ok, c.ok) << c.text;
  if (c.ok) {
    EXPECT_EQ(r.value, c.value) << c.text;
  }
  EXPECT_EQ(f.host.captured(), c.output) << c.text;
}

// Worked values: -7 mod 2 is 1 and 7 mod -2 is -1, taking the divisor's sign, while rem takes the
// dividend's sign. Literals of 2147483640 and above are refused, so INT_MIN is written as
// -2147483639-9. 65536*65536 is 2^32, which wraps to 0. #big*#big is 2^62 - 2^32 + 1, which is 1
// modulo 2^32. Division by 0 gives 0 and evaluation goes on, with a message at severity kStop or
// kWarn, both shown as "Error", and none at 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExprTable,
    testing::Values(
        // Precedence, association, signs.
        ExprCase{"1+2*3", kStop, true, 7, ""},
        ExprCase{"(1+2)*3", kStop, true, 9, ""},
        ExprCase{"10-2-3", kStop, true, 5, ""},
        ExprCase{"100/10/5", kStop, true, 2, ""},
        ExprCase{"2*-3", kStop, true, -6, ""},
        ExprCase{"- -5", kStop, true, 5, ""},
        ExprCase{"+-+-+5", kStop, true, 5, ""},
        ExprCase{"1 - -2", kStop, true, 3, ""},
        ExprCase{"#N * 2 + #n", kStop, true, 15, ""},
        // Division, rem and mod.
        ExprCase{"7/2", kStop, true, 3, ""},
        ExprCase{"-7/2", kStop, true, -3, ""},
        ExprCase{"-7 rem 2", kStop, true, -1, ""},
        ExprCase{"7 rem -2", kStop, true, 1, ""},
        ExprCase{"-7 mod 2", kStop, true, 1, ""},
        ExprCase{"7 mod -2", kStop, true, -1, ""},
        ExprCase{"-7 mod -2", kStop, true, -1, ""},
        ExprCase{"6 mod -3", kStop, true, 0, ""},
        ExprCase{"(-2147483639-9)/-1", kStop, true, INT_MIN, ""},
        ExprCase{"(-2147483639-9) rem -1", kStop, true, 0, ""},
        ExprCase{"(-2147483639-9) mod -1", kStop, true, 0, ""},
        ExprCase{"5/0", kStop, true, 0, "Error: Division, rem, or mod by 0\n"},
        ExprCase{"5/0+1", kStop, true, 1, "Error: Division, rem, or mod by 0\n"},
        ExprCase{"5 mod 0", kWarn, true, 0, "Error: Division, rem, or mod by 0\n"},
        ExprCase{"1/0", 0, true, 0, ""},
        // Arithmetic modulo 2^32, without a message.
        ExprCase{"2147483639+9", kStop, true, INT_MIN, ""},
        ExprCase{"#big+1", kStop, true, INT_MIN, ""},
        ExprCase{"-(-2147483639-9)", kStop, true, INT_MIN, ""},
        ExprCase{"65536*65536", kStop, true, 0, ""},
        ExprCase{"#big*#big", kStop, true, 1, ""},
        ExprCase{"0-#big-2", kStop, true, INT_MAX, ""},
        // Logic: results are 1 or 0; `not` binds to its factor.
        ExprCase{"not 0", kStop, true, 1, ""},
        ExprCase{"not 7", kStop, true, 0, ""},
        ExprCase{"-not 0", kStop, true, -1, ""},
        ExprCase{"not 1 + 1", kStop, true, 1, ""},
        ExprCase{"3 and 4", kStop, true, 1, ""},
        ExprCase{"0 or -2", kStop, true, 1, ""},
        ExprCase{"1 or 0 and 0", kStop, true, 1, ""},
        ExprCase{"2 > 1 and 1 >= 1 and 1 <= 1 and 1 <> 2 and 3 == 3 and 3 = 3", kStop, true, 1, ""},
        ExprCase{"-1 < 0", kStop, true, 1, ""},
        // String relations.
        ExprCase{"\"ABC\" = \"abc\"", kStop, true, 1, ""},
        ExprCase{"\"a\" < \"B\"", kStop, true, 1, ""},
        ExprCase{"\"abc\" <> \"abcd\"", kStop, true, 1, ""},
        ExprCase{"\"abc\" < \"abcd\"", kStop, true, 1, ""},
        ExprCase{"\"b\" >= \"abcd\"", kStop, true, 1, ""},
        ExprCase{"\"\x84\" < \"\"", kStop, true, 1, ""},  // bytes above 7Fh sort first
        ExprCase{"$name == \"ANN\"", kStop, true, 1, ""},
        ExprCase{"$ref = \"Ann\"", kStop, true, 1, ""},  // expanded once more
        ExprCase{"$nope = \"$nope\"", kStop, true, 1, ""},  // undefined reads as its name
        ExprCase{"\"x\" = \"x\" and 2", kStop, true, 1, ""},
        ExprCase{"\"Peter\" has \"^p.t\"", kStop, true, 1, ""},
        ExprCase{"\"Peter\" has \"^e\"", kStop, true, 0, ""},
        ExprCase{"\"abc\" has \"a**\"", kStop, true, 0, "Error: Bad pattern\n"},
        // Failures and their messages.
        ExprCase{"", kStop, false, 0, "Error: Bad or missing simple factor\n"},
        ExprCase{"x", kWarn, false, 0, "Warning: Bad or missing simple factor\n"},
        ExprCase{"1 +", kStop, false, 0, "Error: Bad or missing simple factor\n"},
        ExprCase{"1 = \"a\"", kStop, false, 0, "Error: Bad or missing simple factor\n"},
        ExprCase{"2147483640", kStop, false, 0, "Error: Number too big:  limit is 2147483640\n"},
        ExprCase{"1+2147483640", kWarn, false, 0, "Warning: Number too big:  limit is 2147483640\n"},
        ExprCase{"((1)", kStop, false, 0, "Error: Bad or missing argument in parentheses\n"},
        ExprCase{"(1+)", kWarn, false, 0,
                 "Warning: Bad or missing simple factor\n"
                 "Error: Bad or missing argument in parentheses\n"},
        ExprCase{"$name", kStop, false, 0,
                 "Error: Unexpected string found\n"
                 "Error: Unexpected string or bad string comparison\n"},
        ExprCase{"\"a\" = 1", kWarn, false, 0,
                 "Error: Bad string comparison\n"
                 "Warning: Unexpected string or bad string comparison\n"},
        ExprCase{"$name", 0, false, 0, ""},
        ExprCase{"((1)", 0, false, 0, ""},
        ExprCase{"2147483640", -1, false, 0, ""},
        // Variable access reports at its own severity, whatever `sev` is.
        ExprCase{"#undefined + 1", 0, true, 1, "Error: Undefined variable <#undefined>\n"}),
    [](const testing::TestParamInfo<ExprCase>& row) {
      // Each generated test is named from its row index and the expression text.
      return readableCaseName(row.index, row.param.text);
    });

// A second relational operator is not taken, so "1 < 2 < 3" stops at the second "<". The text
// "1--2" scans "--" as one token, so only 1 is evaluated.
TEST(Evaluator, StopsAtTheFirstTokenThatCannotContinue) {
  Fixture f;
  Fixture::Outcome r = f.eval("1 < 2 < 3");
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.value, 1);
  EXPECT_EQ(r.next, token::kLess);
  r = f.eval("1--2");
  EXPECT_EQ(r.value, 1);
  EXPECT_EQ(r.next, token::kMinusMinus);
  f.in.vars.setnum("#n", 3);
  r = f.eval("#n to 10");
  EXPECT_EQ(r.value, 3);
  EXPECT_EQ(r.next, token::kTo);
  r = f.eval("\"a\" = \"a\" = \"a\"");
  EXPECT_EQ(r.value, 1);
  EXPECT_EQ(r.next, token::kEquals);
}

// With #case at 1, or with noCaseMap set, comparisons and has match case. #case also makes the
// ordering plain byte order, so "a" < "B" fails because 'a' is above 'B'.
TEST(Evaluator, CaseRuleForComparisons) {
  Fixture f;
  EXPECT_EQ(f.eval("\"ABC\" = \"abc\"").value, 1);
  f.in.vars.setnum("#case", 1);
  EXPECT_EQ(f.eval("\"ABC\" = \"abc\"").value, 0);
  EXPECT_EQ(f.eval("\"a\" < \"B\"").value, 0);  // byte order
  EXPECT_EQ(f.eval("\"\x84\" > \"a\"").value, 1);
  EXPECT_EQ(f.eval("\"ABC\" has \"abc\"").value, 0);
  f.in.vars.setnum("#case", 0);
  f.in.preprocessor.noCaseMap = true;
  EXPECT_EQ(f.eval("\"ABC\" = \"abc\"").value, 0);
  EXPECT_EQ(f.eval("\"ABC\" has \"abc\"").value, 0);
  f.in.preprocessor.noCaseMap = false;
  // Without `#case` at all the default holds, and no message.
  f.in.symbols.sydelete("#case");
  EXPECT_EQ(f.eval("\"ABC\" = \"abc\"").value, 1);
  EXPECT_EQ(f.host.captured(), "");
  // Made again, then hidden by a call's local and uncovered again: the
  // rule follows the entry that holds at each comparison.
  f.in.vars.setnum("#case", 1);
  EXPECT_EQ(f.eval("\"ABC\" = \"abc\"").value, 0);
  // A local #case of 0 at level 1 hides the outer 1, and popping that level brings the outer value
  // back.
  f.in.symbols.sydefnum("#case", 0, 1);
  EXPECT_EQ(f.eval("\"ABC\" = \"abc\"").value, 1);
  f.in.symbols.sypop('v', 1);
  EXPECT_EQ(f.eval("\"ABC\" = \"abc\"").value, 0);
}

// contains sets $left, $match and $right around the first match it finds.
TEST(Evaluator, ContainsCapturesTheParts) {
  Fixture f;
  EXPECT_EQ(f.eval("\"xxabcxx\" contains \"abc\"").value, 1);
  char text[257];
  f.in.vars.getstr(text, "$left");
  EXPECT_STREQ(text, "xx");
  f.in.vars.getstr(text, "$match");
  EXPECT_STREQ(text, "abc");
  f.in.vars.getstr(text, "$right");
  EXPECT_STREQ(text, "xx");

  // Captured text is stored escaped; a failed match changes nothing.
  f.in.vars.setstr("$sub", "\\$1 \\#2 off");
  EXPECT_EQ(f.eval("$sub contains \"o\"").value, 1);
  f.in.vars.getstr(text, "$left");
  EXPECT_STREQ(text, "\\$1 \\#2 ");
  EXPECT_EQ(f.eval("$sub contains \"zz\"").value, 0);
  f.in.vars.getstr(text, "$left");
  EXPECT_STREQ(text, "\\$1 \\#2 ");
  // `has` never captures.
  EXPECT_EQ(f.eval("\"abc\" has \"b\"").value, 1);
  f.in.vars.getstr(text, "$match");
  EXPECT_STREQ(text, "o");
  // The empty pattern matches only the empty subject and always empties
  // the captures.
  EXPECT_EQ(f.eval("\"\" has \"\"").value, 1);
  EXPECT_EQ(f.eval("\"abc\" contains \"\"").value, 0);
  for (const char* name : {"$left", "$match", "$right"}) {
    f.in.vars.getstr(text, name);
    EXPECT_STREQ(text, "") << name;
  }
}

// *f(4) + 1 gives 40 + 1 = 41.
TEST(Evaluator, FunctionCalls) {
  Fixture f;
  Fixture::Outcome r = f.eval("*f(4) + 1");
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.value, 41);
  // Both sides of `and` and `or` are evaluated.
  f.calls.calls = 0;
  EXPECT_EQ(f.eval("0 and *f(1)").value, 0);
  EXPECT_EQ(f.eval("1 or *f(1)").value, 1);
  // One call from each of the two lines, so neither and nor or skips its right side.
  EXPECT_EQ(f.calls.calls, 2);
  // A string function is a string operand.
  EXPECT_EQ(f.eval("*s = \"HELLO\"").value, 1);
  EXPECT_EQ(f.eval("\"hello world\" has *s").value, 1);
  // A procedure or string function is no factor.
  f.in.symbols.sylabel("*p", 79, 40);
  f.in.shared.shellState = state::kPrompt;
  EXPECT_FALSE(f.eval("*p").ok);
  EXPECT_FALSE(f.eval("1 + *s").ok);
  EXPECT_EQ(f.host.captured(),
            "Error: Bad or missing simple factor\n"
            "Error: Bad or missing simple factor\n");
}

// strval expands the quoted text and variables but leaves their token pending. A function call
// consumes its own token. numval leaves the value it read in the pending token.
TEST(Evaluator, StrvalAndNumval) {
  Fixture f;
  f.in.vars.setnum("#x", -12);
  f.in.vars.setstr("$v", "val\\$ue");
  char out[257];
  f.in.scanner.lxbegin("\"q $v\" $v *s #x 7");
  f.in.evaluator.strval(out);
  EXPECT_STREQ(out, "q val\\$ue");
  EXPECT_EQ(f.in.scanner.gettok(), token::kQuoted);  // not consumed
  f.in.scanner.eattok();
  f.in.evaluator.strval(out);
  EXPECT_STREQ(out, "val\\$ue");
  f.in.scanner.eattok();
  f.in.evaluator.strval(out);
  EXPECT_STREQ(out, "hello");
  EXPECT_EQ(f.in.scanner.gettok(), token::kNumVariable);  // the call consumed itself
  EXPECT_EQ(f.in.evaluator.numval(), -12);
  EXPECT_EQ(f.in.scanner.top()->value, -12);
  f.in.scanner.eattok();
  EXPECT_EQ(f.in.evaluator.numval(), 7);
}

TEST(Evaluator, SubscriptsInsideExpressions) {
  Fixture f;
  f.in.vars.setnum("#i", 2);
  f.in.vars.setnum("#a003", 40);
  f.in.vars.setnum("#a002", 2);
  // #a[#i+1] reads #a003, which is 40. #a[#a[#i]] reads #a[#a002], that is #a[2], which is #a002,
  // 2. The sum is 42, and the nested subscripts leave one scanner context.
  EXPECT_EQ(f.eval("#a[#i+1] + #a[#a[#i]]").value, 42);
  EXPECT_EQ(f.in.scanner.depth(), 1);
  f.in.shared.shellState = state::kPrompt;
  // A bad subscript leaves the '[' to the caller.
  EXPECT_EQ(f.eval("#a[#i").next, token::kLeftBracket);
  EXPECT_EQ(f.host.captured(),
            "Error: Bad subscript\n"
            "Error: Undefined variable <#a>\n");
}

// The helpers compute modulo 2^32 instead of overflowing.
TEST(Arithmetic, WrapsWithoutOverflow) {
  EXPECT_EQ(arith::add(INT_MAX, 1), INT_MIN);
  EXPECT_EQ(arith::subtract(INT_MIN, 1), INT_MAX);
  EXPECT_EQ(arith::multiply(INT_MIN, -1), INT_MIN);
  EXPECT_EQ(arith::negate(INT_MIN), INT_MIN);
  EXPECT_EQ(arith::divide(INT_MIN, -1), INT_MIN);
  EXPECT_EQ(arith::remainder(INT_MIN, -1), 0);
  EXPECT_EQ(arith::modulo(INT_MIN, -1), 0);
  // INT_MIN = -2 * INT_MAX + (INT_MAX - 1). The result takes the divisor's sign, here positive, so
  // it is INT_MAX - 1.
  EXPECT_EQ(arith::modulo(INT_MIN, INT_MAX), INT_MAX - 1);
  // 2147483647 - 2147483648 = -1, which takes the sign of the negative divisor.
  EXPECT_EQ(arith::modulo(INT_MAX, INT_MIN), -1);
}

}  // namespace
}  // namespace voq
