/*
 * Tests the string store: expanding $ and # references (nested, indirect, subscripted and function
 * references), removing escapes, adding escapes, replacing and prefixing text within a size, and
 * charging saved copies to the host's memory budget. Each Fixture builds a fresh interpreter with
 * a fixed set of variables and a small subscript evaluator, so every case starts from the same
 * state. Some tests replace the procedure machinery with a function caller that returns a fixed
 * result. The last test covers the free text helpers used by the store.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "test_budget.h"
#include "platform/host.h"
#include "shell/interpreter.h"
#include "vars/text_ops.h"

namespace voq {
namespace {

struct Fixture {
  Host host{kTestBudget, ""};
  Interpreter in{host};
  Fixture() {
    in.vars.setstr("$a", "x");
    in.vars.setstr("$which", "name");
    in.vars.setstr("$name", "Fred");
    in.vars.setstr("$ref", "$name");
    // The value holds an escaped sigil, used to show that inserted values are not unescaped.
    in.vars.setstr("$dollar", "\\$a");
    // Refers to itself, so expanding it never ends and triggers the recursion error.
    in.vars.setstr("$self", "$self");
    // Each expansion adds "ab" in front of a fresh reference, so the text grows until it is cut.
    in.vars.setstr("$grow", "ab$grow");
    // The variable that a subscript of 12 on $line reaches, as the "$line[12]" and "$line[#i]"
    // cases show.
    in.vars.setstr("$line012", "twelve");
    // 20 characters, used where a replacement must be cut.
    in.vars.setstr("$twenty", "01234567890123456789");
    in.vars.setnum("#n", -5);
    in.vars.setnum("#i", 12);
    in.vars.setnum("#big", 2147483647);
    in.vars.setnum("#min", -2147483647 - 1);
    in.vars.setnum("#zero", 0);
    // Subscripts: a decimal number or a numeric variable, then ']'.
    in.symbols.setSubscriptEvaluator([this](const char* text, std::int32_t& value,
                                            std::size_t& consumed) {
      const char* at = text;
      if (*at == '#') {
        char name[Symbol::kNameSize] = "#";
        // The name is scanned into the buffer after the '#' that is already there, so getnum gets
        // the full name.
        at = in.symbols.namescan(at + 1, name + 1, SymbolTable::kNameLimit, false);
        value = in.vars.getnum(name);
      } else {
        value = 0;
        if (*at < '0' || *at > '9') return false;
        while (*at >= '0' && *at <= '9') value = value * 10 + (*at++ - '0');
      }
      if (*at != ']') return false;
      // For "12]x" this counts 3, so expansion resumes at the 'x'.
      consumed = static_cast<std::size_t>(at + 1 - text);
      return true;
    });
  }
};

struct ExpandCase {
  const char* text;
  const char* expanded;
  bool result;
  const char* message;  // part of the output, or "" for none
};

TEST(StringExpansion, ReferencesAreReplacedAgainAndAgain) {
  const std::string filler(248, '.');
  const ExpandCase cases[] = {
      {"$a$a", "xx", true, ""},
      {"Hello $Name!", "Hello Fred!", true, ""},   // names fold
      {"$$which", "Fred", true, ""},                // indirect: $name, then its value
      {"<$ref>", "<Fred>", true, ""},               // nested
      {"\\$a", "\\$a", false, ""},                  // escaped sigil
      {"\\\\$a", "\\\\x", true, ""},                // escaped backslash: the reference stays active
      {"\\\\\\$a", "\\\\\\$a", false, ""},
      {"$dollar", "\\$a", true, ""},                // values are escaped form, inserted unchanged
      {"$1abc #. $", "$1abc #. $", false, ""},      // no letter after the sigil
      {"$nope and #nope", "$nope and #nope", false, ""},
      {"#n items", "-5 items", true, ""},
      {"#big", "2147483647", true, ""},
      {"#min#zero", "-21474836480", true, ""},
      {"$line[#i]", "twelve", true, ""},
      {"$line[12]x", "twelvex", true, ""},
      {"*nofunction(1)", "*nofunction(1)", false, ""},
      {"$self", "$self", false, "Error: Runaway string recursion\n"},
      {"$grow", "", false, "Warning: Expanded string too long... truncated.\n"},
      {"", "", false, ""},
  };
  // Each case gets a fresh Fixture, so a variable changed by one case cannot affect the next.
  for (const ExpandCase& c : cases) {
    Fixture f;
    // One byte more than kTextSize leaves room for the terminator.
    char buffer[StringStore::kTextSize + 1];
    std::strcpy(buffer, c.text);
    // In this table the result is true where some reference was replaced and nothing was reported;
    // otherwise it is false.
    bool result = f.in.strings.strexpand(buffer, StringStore::kTextSize);
    if (std::strcmp(c.text, "$grow") == 0) {
      // "ab" again and again until the buffer is full, then cut to 255.
      EXPECT_EQ(std::strlen(buffer), 255u);
      EXPECT_EQ(std::string(buffer, 4), "abab");
    } else {
      EXPECT_STREQ(buffer, c.expanded) << c.text;
    }
    EXPECT_EQ(result, c.result) << c.text;
    if (*c.message) {
      EXPECT_NE(f.host.captured().find(c.message), std::string::npos) << c.text;
    } else {
      EXPECT_EQ(f.host.captured(), "") << c.text;
    }
  }
}

TEST(StringExpansion, RunawayIsReportedAfter2000Replacements) {
  Fixture f;
  f.in.vars.setstr("$b", "$c");
  f.in.vars.setstr("$c", "$b");
  // Starting in kRun shows that the runaway error drops the shell back to kPrompt.
  f.in.shared.shellState = state::kRun;
  char buffer[StringStore::kTextSize + 1] = "$b";
  EXPECT_FALSE(f.in.strings.strexpand(buffer, StringStore::kTextSize));
  // $b and $c alternate, so after an even count of replacements the text is "$b" again.
  EXPECT_STREQ(buffer, "$b");  // 2000 replacements: back where it began
  EXPECT_EQ(f.in.shared.shellState, state::kPrompt);
}

TEST(StringExpansion, CtrlCEndsTheInterpreterAtTheNextReplacement) {
  Fixture f;
  char buffer[StringStore::kTextSize + 1] = "plain text";
  // The first call has no reference to replace, so it returns without acting on the break; the
  // second exits with status 130 before changing the buffer.
  Host::requestBreak();
  EXPECT_FALSE(f.in.strings.strexpand(buffer, StringStore::kTextSize));  // nothing to replace
  std::strcpy(buffer, "[$a]");
  int status = -1;
  try {
    f.in.strings.strexpand(buffer, StringStore::kTextSize);
  } catch (const HostExit& exit) {
    status = exit.status;
  }
  EXPECT_EQ(status, 130);
  EXPECT_STREQ(buffer, "[$a]");
}

TEST(StringExpansion, AReplacementThatDoesNotFitIsCutTo255) {
  Fixture f;
  char buffer[StringStore::kTextSize + 1];
  // 124 + 7 + 1 + 118 = 250 characters; putting 20 characters in place of the 7-character
  // "$twenty" would make 263, so the text is cut to 255, with the whole value kept at position
  // 124.
  std::string text = std::string(124, 'a') + "$twenty-" + std::string(118, 'b');  // 250
  std::strcpy(buffer, text.c_str());
  EXPECT_FALSE(f.in.strings.strexpand(buffer, StringStore::kTextSize));
  EXPECT_EQ(std::strlen(buffer), 255u);
  EXPECT_EQ(std::string(buffer + 124, 20), "01234567890123456789");
  EXPECT_EQ(f.host.captured(), "Warning: Expanded string too long... truncated.\n");
}

// A stand-in for the procedure machinery: '*f' takes '(...)' and returns
// the fixed result; '*g' is a procedure leaving the empty text.
struct CallCase {
  const char* text;
  const char* result;
  const char* expanded;
};

TEST(StringExpansion, FunctionReferencesInsertTheStringResult) {
  const CallCase cases[] = {
      {"Value: *f(1, 2) end", "42", "Value: 42 end"},
      {"*F(#n)", "42", "42"},
      {"[*g()]", "", "[]"},
      {"*f()a", "$", "x"},           // the result's last character joins the rest
      {"*f()", "$a", "$a"},          // the result is not scanned again
      {"*f() $a", "$a", "$a x"},     // the rest is
      {"\\*f()", "42", "\\*f()"},
  };
  for (const CallCase& c : cases) {
    Fixture f;
    // *f is registered as a string function and *g as a plain procedure, so they insert different
    // results.
    f.in.symbols.sylabel("*f", labelkind::kStringFunction, 5);
    f.in.symbols.sylabel("*g", labelkind::kProcedure, 9);
    const char* result = c.result;
    // The stub consumes the text up to and including ')', or 2 characters if there is none, and
    // always succeeds with the case's fixed result.
    f.in.strings.setFunctionCaller(
        [result](const char* reference, std::size_t& consumed, std::string_view& out) {
          const char* close = std::strchr(reference, ')');
          consumed = close ? static_cast<std::size_t>(close + 1 - reference) : 2;
          out = result;
          return true;
        });
    char buffer[StringStore::kTextSize + 1];
    std::strcpy(buffer, c.text);
    f.in.strings.strexpand(buffer, StringStore::kTextSize);
    EXPECT_STREQ(buffer, c.expanded) << c.text;
  }
}

TEST(StringExpansion, FunctionResultsAreCutToTheRoomLeft) {
  Fixture f;
  f.in.symbols.sylabel("*f", labelkind::kStringFunction, 5);
  std::string longResult(20, 'r');
  f.in.strings.setFunctionCaller(
      [&longResult](const char*, std::size_t& consumed, std::string_view& out) {
        consumed = 4;
        out = longResult;
        return true;
      });
  // With a size of 10, "abc" leaves room for only 7 of the 20 r's, and "xyz" is lost.
  char buffer[11] = "abc*f()xyz";
  EXPECT_FALSE(f.in.strings.strexpand(buffer, 10));
  EXPECT_STREQ(buffer, "abcrrrrrrr");
}

struct RenderCase {
  const char* text;
  const char* rendered;
  bool trailingBackslash;
};

TEST(StringRendering, RemovesEscapesAfterExpanding) {
  const RenderCase cases[] = {
      {"\\$a costs \\#5 \\* \\\\", "$a costs #5 * \\", false},
      {"$a\\", "x", true},
      {"end\\\\", "end\\", false},
      {"end\\\\\\", "end\\", true},
      {"$nope", "$nope", false},
      {"$dollar", "$a", false},
      {"\\q", "q", false},
      {"\\", "", true},
  };
  for (const RenderCase& c : cases) {
    Fixture f;
    char buffer[StringStore::kTextSize + 1];
    std::strcpy(buffer, c.text);
    // strrender returns true when the text ended in an unescaped backslash, and removes it;
    // "end\\\\\\" keeps one backslash from the escaped pair and drops the last one.
    EXPECT_EQ(f.in.strings.strrender(buffer, StringStore::kTextSize), c.trailingBackslash) << c.text;
    EXPECT_STREQ(buffer, c.rendered) << c.text;
  }
}

struct EscapeCase {
  const char* text;
  std::size_t size;
  const char* escaped;
  bool warned;
};

TEST(StringEscape, BackslashesBeforeTheFourSpecials) {
  const EscapeCase cases[] = {
      {"a$b#c*d\\e", 256, "a\\$b\\#c\\*d\\\\e", false},
      {"plain", 256, "plain", false},
      {"$$", 4, "\\$\\$", false},          // exactly fits
      {"ab$c", 4, "ab\\$", true},           // the cut keeps each escape whole
      {"abc$", 4, "abc", true},
      {"\xff$", 256, "\xff\\$", false},
  };
  for (const EscapeCase& c : cases) {
    Fixture f;
    char buffer[StringStore::kTextSize + 1];
    std::strcpy(buffer, c.text);
    // The size limits the escaped length; an escape that does not fit whole is dropped with its
    // character, so "abc$" at size 4 becomes "abc".
    f.in.strings.strescape(buffer, c.size);
    EXPECT_STREQ(buffer, c.escaped) << c.text;
    EXPECT_LE(std::strlen(buffer), c.size);
    bool warned = f.host.captured().find("Warning: String too long - truncated <") != std::string::npos;
    EXPECT_EQ(warned, c.warned) << c.text;
  }
}

TEST(StringReplace, CutsAtTheBufferSize) {
  const struct {
    const char* text;
    std::size_t size, position, count;
    const char* insert;
    const char* result;
    bool cut;
  } cases[] = {
      {"hello world", 20, 6, 5, "there", "hello there", false},
      {"hello world", 20, 0, 5, "hi", "hi world", false},
      {"hello world", 20, 5, 0, ",", "hello, world", false},
      {"abcdef", 6, 1, 1, "XYZ", "aXYZc", true},    // rest dropped, then size - 1
      {"abcdef", 8, 4, 1, "123456", "abcd123", true},  // the insert itself cut
      {"abcdef", 6, 6, 0, "", "abcdef", false},
  };
  for (const auto& c : cases) {
    Fixture f;
    char buffer[32];
    std::strcpy(buffer, c.text);
    // The count characters at position are replaced by the insert; the result keeps at most size -
    // 1 characters, and the return value reports whether anything was cut.
    EXPECT_EQ(f.in.strings.strreplace(buffer, c.size, c.position, c.count, c.insert), c.cut)
        << c.text << " " << c.insert;
    EXPECT_STREQ(buffer, c.result) << c.text << " " << c.insert;
  }
}

TEST(StringPrefix, InsertsInFrontAndCutsToTheSize) {
  Fixture f;
  char buffer[11] = "world";
  // "hello world" has 11 characters, one more than the size of 10, so the warning is written and
  // the text is cut.
  f.in.strings.strprefix("hello ", buffer, 10);
  EXPECT_STREQ(buffer, "hello worl");
  EXPECT_EQ(f.host.captured(), "Warning: Prefixed string too long... truncated.\n");
  char fits[11] = "b";
  f.in.strings.strprefix("a", fits, 10);
  EXPECT_STREQ(fits, "ab");
  char tiny[4] = "xy";
  f.in.strings.strprefix("abcdef", tiny, 3);
  EXPECT_STREQ(tiny, "abc");
}

TEST(StringStore, SavedCopiesAreChargedAndFatalWhenTheyDoNotFit) {
  // A budget of 8: "abc" costs 4 with its terminator and the empty copy costs 1, which explains
  // the 5 checked below.
  Host host(8, "");
  Interpreter in(host);
  char* a = in.strings.strsave("abc");
  EXPECT_STREQ(a, "abc");
  char* empty = in.strings.strsave(nullptr);
  EXPECT_STREQ(empty, "");
  EXPECT_EQ(host.budget().used(), 5u);
  in.strings.strfree(empty);
  in.strings.strfree(a);
  EXPECT_EQ(host.budget().used(), 0u);
  try {
    // 14 bytes do not fit in the budget, so strsave prints the message with the text and exits
    // with status 1.
    in.strings.strsave("much too long");
    FAIL() << "no exit";
  } catch (const HostExit& exit) {
    EXPECT_EQ(exit.status, 1);
  }
  EXPECT_EQ(host.captured(), "Error: Out of memory in strsavemuch too long.\n");
}

// A resaved text is charged at its own length, whether it goes into the old
// copy's block (same size, or a text taken from inside the old copy) or
// into a new one.
TEST(StringStore, ResavedCopiesAreChargedAtTheirNewLength) {
  Fixture f;
  std::size_t before = f.host.budget().used();
  char* text = f.in.strings.strsave("abcdef");
  // The charge falls from 7 to 3 bytes for "xy" plus its terminator.
  text = f.in.strings.strresave(text, "xy");
  EXPECT_STREQ(text, "xy");
  EXPECT_EQ(f.host.budget().used(), before + 3);
  text = f.in.strings.strresave(text, "a longer text than eight");
  EXPECT_STREQ(text, "a longer text than eight");
  // The new text starts inside the old copy; the 22 characters plus the terminator give the 23
  // checked below.
  text = f.in.strings.strresave(text, text + 2);
  EXPECT_STREQ(text, "longer text than eight");
  EXPECT_EQ(f.host.budget().used(), before + 23);
  text = f.in.strings.strresave(text, nullptr);
  EXPECT_STREQ(text, "");
  f.in.strings.strfree(text);
  EXPECT_EQ(f.host.budget().used(), before);
}

TEST(TextOps, SmallOperations) {
  // prefixmatch is true when the first text starts with the second, ignoring ASCII case; a shorter
  // first text never matches.
  EXPECT_TRUE(prefixmatch("Bytes", "bytes"));
  EXPECT_TRUE(prefixmatch("ACCEPT(x)", "accept"));
  EXPECT_FALSE(prefixmatch("relbytes", "bytes"));
  EXPECT_FALSE(prefixmatch("by", "bytes"));
  EXPECT_FALSE(prefixmatch("\xc9", "\xe9"));  // no fold beyond ASCII

  char text[32] = "line \t\r\n\v\f ";
  // Trailing blanks, tabs, carriage returns, newlines, vertical tabs and form feeds are all
  // removed.
  strtrim(text);
  EXPECT_STREQ(text, "line");

  char doubled[32] = "a\\\\b\\\\\\c";
  // Each pair of backslashes becomes one; the odd backslash before 'c' stays as it is.
  undouble(doubled);
  EXPECT_STREQ(doubled, "a\\b\\\\c");

  char copy[6];
  // At most 5 characters are copied, and the terminator is added.
  strcopy(copy, "abcdefgh", 5);
  EXPECT_STREQ(copy, "abcde");
  char joined[8] = "abc";
  // The total length stays at most 7, so the second append adds nothing.
  strappend(joined, "defghij", 7);
  EXPECT_STREQ(joined, "abcdefg");
  strappend(joined, "x", 7);
  EXPECT_STREQ(joined, "abcdefg");

  // A position counts as escaped when an odd number of backslashes comes right before it: one or
  // three, but not two.
  EXPECT_FALSE(isEscaped("$a", 0));
  EXPECT_TRUE(isEscaped("\\$a", 1));
  EXPECT_FALSE(isEscaped("\\\\$a", 2));
  EXPECT_TRUE(isEscaped("x\\\\\\$", 4));
}

}  // namespace
}  // namespace voq
