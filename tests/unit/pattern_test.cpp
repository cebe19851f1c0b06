#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "case_name.h"
#include "expr/pattern.h"

namespace voq {
namespace {

struct PatternCase {
  const char* pattern;
  const char* subject;
  bool foldCase;
  PatternResult result;
  std::size_t start;  // of the match, when there is one
  std::size_t end;
};

// How gtest shows a case in its listing and in a failure.
void PrintTo(const PatternCase& c, std::ostream* os) { *os << '"' << c.pattern << "\" in \"" << c.subject << '"'; }

constexpr auto kMatch = PatternResult::kMatch;
constexpr auto kNo = PatternResult::kNoMatch;
constexpr auto kBad = PatternResult::kBadPattern;

class PatternTable : public testing::TestWithParam<PatternCase> {};

TEST_P(PatternTable, FindsTheLeftmostMatch) {
  const PatternCase& c = GetParam();
  PatternSpan span{99, 99};
  EXPECT_EQ(findPattern(c.subject, c.pattern, c.foldCase, span), c.result);
  if (c.result == kMatch) {
    EXPECT_EQ(span.start, c.start);
    EXPECT_EQ(span.end, c.end);
  } else {
    EXPECT_EQ(span.start, 99u) << "span changed without a match";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PatternTable,
    testing::Values(
        // Literal search, leftmost.
        PatternCase{"abc", "xxabcxx", true, kMatch, 2, 5},
        PatternCase{"ab", "abab", true, kMatch, 0, 2},
        PatternCase{"abd", "abcabc", true, kNo, 0, 0},
        // Anchors.
        PatternCase{"^abc", "xxabc", true, kNo, 0, 0},
        PatternCase{"abc$", "abcxx", true, kNo, 0, 0},
        PatternCase{"^a.c$", "abc", true, kMatch, 0, 3},
        PatternCase{"^", "xyz", true, kMatch, 0, 0},
        PatternCase{"$", "xyz", true, kMatch, 3, 3},
        PatternCase{"a$b", "xa$b", true, kMatch, 1, 4},   // '$' inside is literal
        PatternCase{"a^b", "a^b", true, kMatch, 0, 3},    // '^' inside is literal
        PatternCase{"\\$", "a$", true, kMatch, 1, 2},     // escaped final '$'
        // The any item never matches past the end.
        PatternCase{"a.", "xa", true, kNo, 0, 0},
        // Repetition: greedy, backtracking, empty.
        PatternCase{"a*b", "xxb", true, kMatch, 2, 3},
        PatternCase{"x*", "abc", true, kMatch, 0, 0},
        PatternCase{"a*", "aaab", true, kMatch, 0, 3},
        PatternCase{"a.*c", "xabcbcd", true, kMatch, 1, 6},
        PatternCase{".*b.*b", "abxbyb", true, kMatch, 0, 6},
        PatternCase{"^a*$", "", true, kMatch, 0, 0},
        PatternCase{"[0-9]*x", "12a34x", true, kMatch, 3, 6},
        PatternCase{"*a", "b*a", true, kMatch, 1, 3},     // leading '*' is literal
        // Classes and ranges.
        PatternCase{"[abc]", "xxc", true, kMatch, 2, 3},
        PatternCase{"[]x]", "]", true, kMatch, 0, 1},
        PatternCase{"[]x]", "x", true, kMatch, 0, 1},
        PatternCase{"[^]x]", "]x]", true, kNo, 0, 0},
        PatternCase{"[^a-c]", "b", true, kNo, 0, 0},
        PatternCase{"[^a-c]", "", true, kNo, 0, 0},
        PatternCase{"[^a-c]", "abd", true, kMatch, 2, 3},
        PatternCase{"[a-]", "-", true, kMatch, 0, 1},     // '-' before ']' is a member
        PatternCase{"[\\]]", "]", true, kMatch, 0, 1},
        PatternCase{"[\\t]", "a\tb", true, kMatch, 1, 2},
        // Escapes.
        PatternCase{"\\n", "a\nb", true, kMatch, 1, 2},
        PatternCase{"\\b", "a\\b", true, kMatch, 1, 2},
        PatternCase{"\\.", "ab.", true, kMatch, 2, 3},
        PatternCase{"\\*", "a*", true, kMatch, 1, 2},
        PatternCase{"a\\", "a\\", true, kMatch, 0, 2},    // final backslash is itself
        // The case rule.
        PatternCase{"ABC", "xabc", true, kMatch, 1, 4},
        PatternCase{"ABC", "xabc", false, kNo, 0, 0},
        PatternCase{"[A-C]", "b", true, kMatch, 0, 1},
        PatternCase{"[A-C]", "b", false, kNo, 0, 0},
        PatternCase{"abc", "ABC", true, kMatch, 0, 3},
        PatternCase{"\x84", "a\x84", false, kMatch, 1, 2},  // bytes above 7Fh are plain
        // Empty pattern.
        PatternCase{"", "", true, kMatch, 0, 0},
        PatternCase{"", "x", true, kNo, 0, 0},
        // Bad patterns.
        PatternCase{"a**", "a", true, kBad, 0, 0},
        PatternCase{"^*", "a", true, kBad, 0, 0},
        PatternCase{"[abc", "a", true, kBad, 0, 0},
        PatternCase{"[", "[", true, kBad, 0, 0},
        PatternCase{"[]", "]", true, kBad, 0, 0}),
    [](const testing::TestParamInfo<PatternCase>& row) {
      return readableCaseName(row.index, std::string(row.param.pattern) + " in " + row.param.subject);
    });

TEST(Pattern, ProgramLimitIs512Bytes) {
  PatternSpan span;
  // Each literal is a 2-byte item: 255 of them and the terminator fit.
  std::string fits(255, 'a');
  EXPECT_EQ(findPattern(fits, fits, true, span), kMatch);
  EXPECT_EQ(findPattern(fits, fits + "a", true, span), kBad);
  // A repetition marker adds 4 bytes to the program.
  EXPECT_EQ(findPattern("a", std::string(254, 'a') + "*", true, span), kBad);
  EXPECT_EQ(findPattern("a", std::string(254, 'a'), true, span), kNo);
}

TEST(Pattern, ClassLongerThanItsLengthByteIsBad) {
  PatternSpan span;
  // Two bytes of head and two per member: 126 members fit in 255 bytes.
  std::string members;
  for (int i = 0; i < 126; ++i) members += static_cast<char>('a' + i % 26);
  EXPECT_EQ(findPattern("z", "[" + members + "]", true, span), kMatch);
  EXPECT_EQ(findPattern("z", "[" + members + "a]", true, span), kBad);
}

TEST(Pattern, ManyRepetitionsFailQuickly) {
  // Without remembering failed attempts this backtracks for ages.
  std::string pattern;
  for (int i = 0; i < 40; ++i) pattern += "a*";
  pattern += "c";
  PatternSpan span;
  EXPECT_EQ(findPattern(std::string(256, 'a'), pattern, true, span), kNo);
  EXPECT_EQ(findPattern(std::string(255, 'a') + "c", pattern, true, span), kMatch);
  EXPECT_EQ(span.start, 0u);
  EXPECT_EQ(span.end, 256u);
}

}  // namespace
}  // namespace voq
