#include <gtest/gtest.h>

#include <string>

#include "interp/statements.h"
#include "loader/keyword_table.h"

namespace voq {
namespace {

TEST(KeywordTable, LookupOfWords) {
  struct Case { const char* word; int large; int small; };
  const Case cases[] = {
      {"a", 2, 2},           {"ah", 36, 83},         {"cls", 9, 9},
      {"ch", 9, 9},          {"close", 12, 12},      {"endfunction", 86, 86},
      {"endprocedure", 89, 89}, {"numericfunction", 77, 77}, {"stringfunction", 82, 82},
      {"stringfunc", 83, 82}, {"tsh", 29, 29},       {"xs", 34, 34},
      {"help", 75, 75},      {"vrestore", 1, 83},    {"wr", 31, 31},
      {"yes", 83, 83},       {"zap", 83, 83},        {"_unknown", 83, 83},
      {"_jf", 83, 83},       {"End", 83, 83},        {"ends", 83, 83},
      {"", 83, 83},          {"g", 83, 83},          {"go", 83, 83},
      {"endiff", 83, 83},    {"th", 27, 27},         {"then", 66, 66},
      {"numericfunctions", 83, 83}, {"9", 83, 83},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(KeywordTable::large().lookup(c.word), c.large) << c.word;
    EXPECT_EQ(KeywordTable::small().lookup(c.word), c.small) << c.word;
  }
}

// A keyword whose opcode has no row in the statement table could never
// run; the compile-only flow kinds are the only names without one.
TEST(KeywordTable, EveryKeywordHasAStatementRow) {
  for (const Keyword& entry : KeywordTable::large().entries()) {
    if (entry.opcode >= opcode::kAftsub) continue;
    bool found = false;
    for (const StatementRow& row : statementRows()) found = found || row.opcode == entry.opcode;
    EXPECT_TRUE(found) << entry.name;
  }
}

// The early stop on byte order must never hide an entry: every keyword of
// both tables is found under its own name.
TEST(KeywordTable, EveryKeywordFindsItself) {
  for (const KeywordTable* table : {&KeywordTable::large(), &KeywordTable::small()}) {
    for (const Keyword& entry : table->entries()) {
      if (entry.name.front() == '_') continue;
      EXPECT_EQ(table->lookup(entry.name), entry.opcode) << entry.name;
    }
  }
}

TEST(KeywordTable, LookupStopsAtGreaterEntryOfEqualLength) {
  // Out of order on purpose: "ab" before "aa" hides "aa".
  static constexpr Keyword kEntries[] = {{"ab", 1}, {"aa", 2}, {"abc", 3}, {"_x", 9}};
  KeywordTable table(kEntries, true);
  EXPECT_FALSE(table.groupsOrdered());
  EXPECT_EQ(table.lookup("ab"), 1);
  EXPECT_EQ(table.lookup("aa"), 83);
  EXPECT_EQ(table.lookup("abc"), 3);
}

TEST(KeywordTable, OpcodeNames) {
  struct Case { int op; const char* large; const char* small; };
  const Case cases[] = {
      {9, "ch", "ch"},         {6, "c (assign)", "c"},   {83, "(unknown)", "(unknown)"},
      {100, "Unknown", "Unknown"}, {0, "Unknown", "Unknown"}, {255, "Unknown", "Unknown"},
      {31, "wr", "wr"},        {77, "numericfunction", "numericfunction"},
      {79, "proc", "proc"},    {82, "strfunc", "strfunc"}, {86, "endfunc", "endfunc"},
      {89, "endproc", "endproc"}, {68, "_loopcount", "Unknown"}, {94, "_jf", "Unknown"},
      {107, "_notyet", "Unknown"}, {36, "ah", "Unknown"},  {1, "vrestore", "Unknown"},
  };
  for (const Case& c : cases) {
    EXPECT_STREQ(KeywordTable::large().opcodeName(c.op), c.large) << c.op;
    EXPECT_STREQ(KeywordTable::small().opcodeName(c.op), c.small) << c.op;
  }
}

}  // namespace
}  // namespace voq
