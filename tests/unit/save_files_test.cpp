// The octal encoding of save-file values: which characters are encoded,
// how a result that outgrows its buffer is cut, and the decoding.
#include "vars/save_files.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "statement_prompt.h"

namespace voq {
namespace {

TEST(SaveFiles, OctencodeWritesControlAndHighCharacters) {
  const std::pair<std::string, std::string> cases[] = {
      {"plain \\$ text", "plain \\$ text"},
      {"a\tb\x1f", "a\\011b\\037"},
      {"\x7f\x80\xc8\xfe\xff", "\\177\\200\\310\\376\xff"},
      {"", ""},
  };
  testing::StatementPrompt prompt;
  for (const auto& [text, encoded] : cases) {
    char buffer[257] = {};
    std::strcpy(buffer, text.c_str());
    octencode(prompt.in, buffer, 256);
    EXPECT_EQ(std::string(buffer), encoded) << text;
  }
  EXPECT_EQ(prompt.output(), "");
}

// Cut at the size, the last escape goes whole rather than in part.
TEST(SaveFiles, OctencodeCutsBeforeAnEscape) {
  testing::StatementPrompt prompt;
  char buffer[11] = "abcdefg\t";
  octencode(prompt.in, buffer, 10);
  EXPECT_EQ(std::string(buffer), "abcdefg");
  EXPECT_EQ(prompt.output(), "Warning: Expanded string too long... truncated.\n");
}

TEST(SaveFiles, OctdecodeTakesEveryBackslashWithThreeDigits) {
  const std::pair<std::string, std::string> cases[] = {
      {"a\\011b", "a\tb"},
      {"\\310\\377x", "\xc8\xffx"},
      {"\\999", std::string(1, static_cast<char>((64 * 9 + 8 * 9 + 9) % 256))},
      {"\\12 \\1234", "\\12 S4"},
      {"\\\\101", "\\A"},
      {"end\\", "end\\"},
  };
  for (const auto& [text, decoded] : cases) {
    char buffer[64] = {};
    std::strcpy(buffer, text.c_str());
    octdecode(buffer);
    EXPECT_EQ(std::string(buffer), decoded) << text;
  }
}

}  // namespace
}  // namespace voq
