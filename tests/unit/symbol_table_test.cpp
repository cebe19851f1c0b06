#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "test_budget.h"
#include "platform/host.h"
#include "shell/interpreter.h"

namespace voq {
namespace {

struct Fixture {
  Host host{kTestBudget, ""};
  Interpreter in{host};
  SymbolTable& symbols = in.symbols;
};

// "name:level" for every entry of the name's bucket, in list order.
std::string bucketOf(SymbolTable& symbols, const char* name) {
  std::string text;
  for (Symbol* entry = symbols.bucket(SymbolTable::syhash(name)); entry; entry = entry->next) {
    if (!text.empty()) text += ' ';
    text += std::string(entry->name) + ":" + std::to_string(entry->level);
  }
  return text;
}

TEST(SymbolTable, HashPicksTheSigilsRangeByByteSum) {
  const struct {
    const char* name;
    int bucket;
  } cases[] = {
      {"*main", 15},     // sum 463
      {"*init__", 28},   // sum 668
      {"#a", 36},        // sum 132
      {"#A", 36},        // sum 100
      {"$a", 69},        // sum 133
      {"$\xe9", 77},     // sum 269: bytes above 7Fh count 128 to 255
      {".max", 132},     // sum 372
      {"abc", 144},
      {"", 144},
  };
  for (const auto& c : cases) EXPECT_EQ(SymbolTable::syhash(c.name), c.bucket) << c.name;
}

TEST(SymbolTable, KindLettersSelectBucketRanges) {
  const struct {
    char kind;
    int first, last;
  } cases[] = {{'*', 0, 31}, {'#', 32, 63}, {'$', 64, 127}, {'.', 128, 143},
               {'v', 32, 127}, {'a', 0, 144}, {'z', 144, 144}};
  for (const auto& c : cases) {
    int first = -1;
    int last = -1;
    SymbolTable::kindRange(c.kind, first, last);
    EXPECT_EQ(first, c.first) << c.kind;
    EXPECT_EQ(last, c.last) << c.kind;
  }
}

// Each step: 'p' sypush, 'l' syplace, 'o' sypop('v', level), 'd' sydelete;
// then the bucket of #x as it must stand.
struct Step {
  char op;
  const char* name;
  int level;
  const char* bucket;
};

TEST(SymbolTable, InsertionAndRemovalKeepLevelsOrdered) {
  const Step steps[] = {
      {'p', "#x", -2, "#x:-2"},
      {'l', "#x", 0, "#x:0 #x:-2"},             // global in front of the predefined
      {'p', "#x", 2, "#x:2 #x:0 #x:-2"},        // a local of depth 2
      {'l', "#x", 0, "#x:2 #x:0 #x:0 #x:-2"},   // a global made inside the procedure
      {'l', "#x", 1, "#x:2 #x:1 #x:0 #x:0 #x:-2"},
      {'l', "#x", 3, "#x:3 #x:2 #x:1 #x:0 #x:0 #x:-2"},
      {'o', "#x", 2, "#x:1 #x:0 #x:0 #x:-2"},   // depth 2 returns: depth 1 visible again
      {'d', "#x", 0, "#x:0 #x:0 #x:-2"},        // removes only the innermost
      {'o', "#x", -1, "#x:-2"},                 // back at the prompt
      {'l', "#x", 0, "#x:0 #x:-2"},
      {'l', "#x", 0, "#x:0 #x:0 #x:-2"},        // never in front of an equal first level
      {'o', "#x", -32768, ""},
  };
  Fixture f;
  int n = 0;
  for (const Step& s : steps) {
    switch (s.op) {
      case 'p': f.symbols.sypush(s.name, s.level); break;
      case 'l': f.symbols.syplace(s.name, s.level); break;
      case 'o': f.symbols.sypop('v', s.level); break;
      case 'd': f.symbols.sydelete(s.name); break;
    }
    EXPECT_EQ(bucketOf(f.symbols, "#x"), s.bucket) << "step " << n;
    ++n;
  }
  EXPECT_EQ(f.host.budget().used(), 0u);
}

// A return pops the variables of its depth from every bucket they went
// into, also after one of them was deleted, and leaves the rest.
TEST(SymbolTable, ReturnsPopTheirDepthsVariablesOnly) {
  Fixture f;
  f.symbols.sydefnum("#g", 1, 0);
  f.symbols.sydefnum("#a", 1, 1);
  f.symbols.sydefstr("$b", "x", 2);
  f.symbols.sydefnum("#c", 1, 2);
  f.symbols.sydefnum("#g", 2, 2);
  f.symbols.sydelete("#c");
  f.symbols.sypop('v', 2);
  EXPECT_EQ(bucketOf(f.symbols, "$b"), "");
  EXPECT_EQ(bucketOf(f.symbols, "#g"), "#g:0");
  EXPECT_EQ(bucketOf(f.symbols, "#a"), "#a:1");
  f.symbols.sydefnum("#c", 1, 2);
  f.symbols.sypop('v', 1);
  EXPECT_EQ(bucketOf(f.symbols, "#a"), "");
  EXPECT_EQ(bucketOf(f.symbols, "#c"), "");
  EXPECT_EQ(bucketOf(f.symbols, "#g"), "#g:0");
}

// A remembered lookup holds while nothing is linked into or unlinked from
// its name's bucket; a label's holds while no label is.
TEST(SymbolTable, HintsSeeEveryEntryMadeOrRemoved) {
  Fixture f;
  SymbolHint hint;
  EXPECT_EQ(f.symbols.sylookup("#v", &hint), nullptr);
  Symbol* global = f.symbols.sydefnum("#v", 1, 0);
  EXPECT_EQ(f.symbols.sylookup("#v", &hint), global);
  Symbol* local = f.symbols.sydefnum("#v", 2, 1);
  EXPECT_EQ(f.symbols.sylookup("#v", &hint), local);
  f.symbols.sypop('v', 1);
  EXPECT_EQ(f.symbols.sylookup("#v", &hint), global);
  // Entries of other buckets made and removed, one of them reusing the
  // record that the local had.
  f.symbols.sydefnum("#w", 3, 1);
  f.symbols.sydefstr("$v", "x", 1);
  EXPECT_EQ(f.symbols.sylookup("#v", &hint), global);
  f.symbols.sypop('v', 1);
  EXPECT_EQ(f.symbols.sylookup("#v", &hint), global);

  // #q and #Q share a bucket: one made or removed is seen by the other's hint.
  SymbolHint shared;
  Symbol* lower = f.symbols.sydefnum("#q", 1, 0);
  EXPECT_EQ(f.symbols.sylookup("#q", &shared), lower);
  f.symbols.sydefnum("#Q", 1, 1);
  EXPECT_EQ(f.symbols.sylookup("#q", &shared), lower);
  f.symbols.sydelete("#q");
  EXPECT_EQ(f.symbols.sylookup("#q", &shared), nullptr);
  Symbol* again = f.symbols.sydefnum("#q", 2, 0);
  EXPECT_EQ(f.symbols.sylookup("#q", &shared), again);

  SymbolHint labelHint;
  Symbol* label = f.symbols.sylabel("*f", labelkind::kProcedure, 5);
  EXPECT_EQ(f.symbols.sylookup("*f", &labelHint), label);
  f.symbols.sydefnum("#w", 1, 1);
  f.symbols.sypop('v', 1);
  EXPECT_EQ(f.symbols.sylookup("*f", &labelHint), label);
  f.symbols.sypop('*', level::kPrompt);
  EXPECT_EQ(f.symbols.sylookup("*f", &labelHint), nullptr);
}

// A definition through a filled hint goes into the name's bucket without
// hashing and leaves the hint remembering the new entry, which later
// entries of the bucket still replace; a name cut to length leaves the
// hint as it was.
TEST(SymbolTable, DefinitionsThroughAHintKeepItCurrent) {
  Fixture f;
  SymbolHint hint;
  Symbol* global = f.symbols.sydefnum("#p", 1, 0, &hint);
  EXPECT_EQ(f.symbols.sylookup("#p", &hint), global);
  Symbol* local = f.symbols.sydefnum("#p", 2, 1, &hint);
  EXPECT_EQ(f.symbols.sylookup("#p", &hint), local);
  EXPECT_EQ(bucketOf(f.symbols, "#p"), "#p:1 #p:0");
  Symbol* shadow = f.symbols.sydefnum("#p", 3, 2);
  EXPECT_EQ(f.symbols.sylookup("#p", &hint), shadow);
  f.symbols.sypop('v', 2);
  EXPECT_EQ(f.symbols.sylookup("#p", &hint), local);
  f.symbols.sypop('v', 1);
  EXPECT_EQ(f.symbols.sylookup("#p", &hint), global);

  SymbolHint cut;
  const char* longName = "#abcdefghijklmnopqrstuvwxyz";
  EXPECT_EQ(f.symbols.sylookup(longName, &cut), nullptr);
  SymbolHint before = cut;
  ASSERT_NE(f.symbols.sydefnum(longName, 4, 0, &cut), nullptr);
  EXPECT_EQ(cut.entry, before.entry);
  EXPECT_EQ(cut.bucket, before.bucket);
  EXPECT_EQ(f.symbols.sylookup(longName, &cut), nullptr) << "the stored name is cut";
}

// A call's parameter is made again at each call from the record the last
// call left: the reads in the body then keep their remembered lookups,
// while every other change of the bucket (a deeper call's parameter, a
// record renamed to a name sharing the bucket, an entry removed under
// the parameter, a global made between calls) is still seen. Every read
// through a hint must find what a full lookup finds.
TEST(SymbolTable, ParametersMadeAgainKeepTheirReadersHints) {
  Fixture f;
  SymbolTable& symbols = f.symbols;
  const char a[Symbol::kNameSize] = "#a";  // #a and #A share a bucket
  SymbolHint header;  // the parameter's token in the header
  SymbolHint body;    // a read of it in the body
  SymbolHint other;   // a read of #A
  SymbolHint after;   // a read of #a after the calls
  auto read = [&](const char* name, SymbolHint& hint) {
    Symbol* found = symbols.sylookup(name, &hint);
    EXPECT_EQ(found, symbols.sylookup(name)) << name;
    return found;
  };

  // Calls one after another: from the second on, the reads hit.
  Symbol* global = symbols.sydefnum("#A", 7, 0);
  SymbolHint outside;  // a read of #A outside the calls
  EXPECT_EQ(read("#A", outside), global);
  for (int call = 0; call < 3; ++call) {
    Symbol* parameter = symbols.sydefkept(a, call, 1, header);
    EXPECT_EQ(symbols.syremembers(&body), call > 0) << "call " << call;
    EXPECT_EQ(read("#a", body), parameter);
    EXPECT_EQ(symbols.syremembers(&other), call > 0);
    EXPECT_EQ(read("#A", other), global);
    symbols.sypoplocals(1);
    EXPECT_EQ(read("#a", after), nullptr);
    EXPECT_TRUE(symbols.syremembers(&outside)) << "the bucket is as before the call";
    EXPECT_EQ(read("#A", outside), global);
  }

  // Recursion: a deeper call's parameter shadows, its return uncovers.
  Symbol* parameter = nullptr;
  Symbol* outer = symbols.sydefkept(a, 1, 1, header);
  EXPECT_EQ(read("#a", body), outer);
  for (int call = 0; call < 2; ++call) {
    Symbol* inner = symbols.sydefkept(a, 2, 2, header);
    EXPECT_EQ(read("#a", body), inner);
    symbols.sypoplocals(2);
    EXPECT_EQ(read("#a", body), outer);
  }
  symbols.sypoplocals(1);

  // The record the parameter had, taken by #A at once: no longer what #a
  // finds.
  EXPECT_EQ(read("#a", body), nullptr);
  parameter = symbols.sydefkept(a, 5, 1, header);
  EXPECT_EQ(read("#a", body), parameter);
  symbols.sypoplocals(1);
  Symbol* renamed = symbols.sydefnum("#A", 8, 1);
  EXPECT_EQ(read("#a", body), nullptr);
  EXPECT_EQ(read("#A", other), renamed);
  symbols.sypoplocals(1);
  EXPECT_EQ(read("#A", other), global);

  // The global under a parameter removed during the call.
  parameter = symbols.sydefkept(a, 3, 1, header);
  EXPECT_EQ(read("#a", body), parameter);
  symbols.sydelete("#A");
  symbols.sypoplocals(1);
  EXPECT_EQ(read("#A", other), nullptr);
  EXPECT_EQ(read("#a", body), nullptr);

  // A global #a made between calls, then the parameter over it.
  Symbol* made = symbols.sydefnum("#a", 9, 0);
  EXPECT_EQ(read("#a", body), made);
  parameter = symbols.sydefkept(a, 4, 1, header);
  EXPECT_EQ(read("#a", body), parameter);
  symbols.sypoplocals(1);
  EXPECT_EQ(read("#a", body), made);
}

TEST(SymbolTable, LookupFindsTheInnermostAndComparesExactly) {
  Fixture f;
  f.symbols.sydefnum("#n", 1, 0);
  EXPECT_EQ(f.symbols.sylookup("#n")->value, 1);
  f.symbols.sydefnum("#n", 2, 1);
  EXPECT_EQ(f.symbols.sylookup("#n")->value, 2);
  EXPECT_EQ(f.symbols.sylookup("#N"), nullptr);  // folding happens when scanning
  EXPECT_EQ(f.symbols.sylookup("$n"), nullptr);  // another kind, another name
  f.symbols.sydelete("#n");
  EXPECT_EQ(f.symbols.sylookup("#n")->value, 1);
  f.symbols.sydelete("#missing");  // nothing to do
}

TEST(SymbolTable, PopRemovesOnlyTheKindsRange) {
  Fixture f;
  f.symbols.sydefnum("#n", 1, 0);
  f.symbols.sydefstr("$s", "text", 0);
  f.symbols.sydefstr("$p", "kept", level::kPredefined);
  f.symbols.sydefstr(".c", "5", 0);
  f.symbols.sylabel("*main", labelkind::kProcedure, 3);
  f.symbols.sypop('v', level::kPrompt);
  EXPECT_FALSE(f.symbols.syexists("#n"));
  EXPECT_FALSE(f.symbols.syexists("$s"));
  EXPECT_TRUE(f.symbols.syexists("$p"));
  EXPECT_TRUE(f.symbols.syexists(".c"));
  EXPECT_TRUE(f.symbols.syexists("*main"));
  f.symbols.sypop('.', level::kPrompt);
  EXPECT_FALSE(f.symbols.syexists(".c"));
  f.symbols.sypop('*', level::kPrompt);
  EXPECT_FALSE(f.symbols.syexists("*main"));
  f.symbols.sypop('a', level::kBelowAll);
  EXPECT_FALSE(f.symbols.syexists("$p"));
  EXPECT_EQ(f.host.budget().used(), 0u);
}

TEST(SymbolTable, IterationGoesByBucketThenListOrder) {
  Fixture f;
  // Buckets: #a 36, #b 37, #q and #Q both 52, *main 15, $a 69.
  const char* names[] = {"$a", "#b", "#a", "*main", "#q", "#Q"};
  for (const char* name : names) f.symbols.sydefnum(name, 0, 0);
  const std::vector<std::string> expected = {"#a", "#b", "#Q", "#q"};
  std::vector<std::string> seen;
  for (Symbol* e = f.symbols.syfirst('#'); e; e = f.symbols.synext('#')) seen.push_back(e->name);
  EXPECT_EQ(seen, expected);

  seen.clear();
  for (Symbol* e = f.symbols.syfirst('a'); e; e = f.symbols.synext('a')) seen.push_back(e->name);
  EXPECT_EQ(seen.front(), "*main");
  EXPECT_EQ(seen.back(), "$a");
  EXPECT_EQ(seen.size(), 6u);
  EXPECT_EQ(f.symbols.syfirst('.'), nullptr);
  EXPECT_EQ(f.symbols.synext('.'), nullptr);
}

TEST(SymbolTable, LabelsCarryKindAndLine) {
  Fixture f;
  f.symbols.sylabel("*main", labelkind::kProcedure, 12);
  f.symbols.sylabel("*mid", labelkind::kStringFunction, -9);
  int kind = -1;
  EXPECT_EQ(f.symbols.sylabelline("*main", &kind), 12);
  EXPECT_EQ(kind, labelkind::kProcedure);
  EXPECT_EQ(f.symbols.sylabelline("*mid", &kind), -9);
  EXPECT_EQ(kind, labelkind::kStringFunction);
  EXPECT_EQ(f.symbols.sylabelline("*none", &kind), 0);
  EXPECT_EQ(kind, 0);
  EXPECT_EQ(f.symbols.sylabelline("*main"), 12);
}

TEST(SymbolTable, StoredNamesAreCutTo21Characters) {
  Fixture f;
  Symbol* entry = f.symbols.sypush("#abcdefghijklmnopqrstuvwxyz", 0);
  EXPECT_STREQ(entry->name, "#abcdefghijklmnopqrst");
  EXPECT_TRUE(f.symbols.syexists("#abcdefghijklmnopqrst"));
}

TEST(SymbolTable, StringsAndConstantsOwnTheirTexts) {
  Fixture f;
  f.symbols.sydefstr(".max", "99", 0);
  EXPECT_STREQ(f.symbols.sytext(".max"), "99");
  EXPECT_EQ(f.symbols.sytext(".none"), nullptr);
  Symbol* s = f.symbols.sydefstr("$s", "abc", 0);
  f.symbols.sysettext(*s, s->text + 1);  // a text taken from the old value itself
  EXPECT_STREQ(f.symbols.sytext("$s"), "bc");
  EXPECT_EQ(f.host.budget().used(), 2 * SymbolTable::kEntryBytes + 3 + 3);
  // The length kept with the text follows it through every kind of change,
  // and the charges with it.
  const struct {
    std::string_view text;
    const char* saved;
  } changes[] = {
      {std::string_view("a longer text than eight", 13), "a longer text"},  // a new block, cut from a longer text
      {"", ""},
      {"xyz", "xyz"},
  };
  for (const auto& change : changes) {
    f.symbols.sysettext(*s, change.text);
    EXPECT_STREQ(s->textOrEmpty(), change.saved);
    EXPECT_EQ(s->textLength, std::strlen(change.saved));
    EXPECT_EQ(s->textView(), change.saved);
    EXPECT_EQ(f.host.budget().used(), 2 * SymbolTable::kEntryBytes + 3 + std::strlen(change.saved) + 1);
  }
  f.symbols.sysettext(*s, nullptr);
  EXPECT_EQ(s->textView(), "");
  f.symbols.sypop('a', level::kBelowAll);
  EXPECT_EQ(f.host.budget().used(), 0u);
}

TEST(SymbolTable, AnEntryBeyondTheBudgetIsAFatalReport) {
  Host host(2 * SymbolTable::kEntryBytes + 1, "");
  Interpreter in(host);
  in.symbols.sypush("#a", 0);
  in.symbols.sypush("#b", 0);
  try {
    in.symbols.sypush("#full", 0);
    FAIL() << "no exit";
  } catch (const HostExit& exit) {
    EXPECT_EQ(exit.status, 1);
  }
  EXPECT_NE(host.captured().find("Error: Out of memory in syalloc #full."), std::string::npos)
      << host.captured();
}

TEST(SymbolTable, OutOfMemoryWhileLoadingReturnsNoEntry) {
  Host host(SymbolTable::kEntryBytes, "");
  Interpreter in(host);
  in.shared.shellState = state::kLoad;  // a fatal report while loading only prevents the run
  in.symbols.sypush("#a", 0);
  EXPECT_EQ(in.symbols.sypush("#b", 0), nullptr);
  EXPECT_FALSE(in.shared.canRun);
  EXPECT_EQ(in.symbols.sydefstr("$c", "x", 0), nullptr);
}

// ---- namescan

// Stands in for the expression evaluator: a decimal number, optionally
// negative, or a numeric variable, then ']'.
bool fakeSubscript(Interpreter& in, const char* text, std::int32_t& value, std::size_t& consumed) {
  const char* at = text;
  if (*at == '#') {
    char name[Symbol::kNameSize] = "#";
    at = in.symbols.namescan(at + 1, name + 1, SymbolTable::kNameLimit, true);
    value = in.vars.getnum(name);
  } else {
    char* end = nullptr;
    value = static_cast<std::int32_t>(std::strtol(at, &end, 10));
    if (end == at) return false;
    at = end;
  }
  if (*at != ']') return false;
  consumed = static_cast<std::size_t>(at + 1 - text);
  return true;
}

struct ScanCase {
  const char* text;
  int limit;
  bool subscripts;
  const char* name;
  const char* rest;
  bool badSubscript;
};

TEST(NameScan, FoldsCutsAndSubscripts) {
  const ScanCase cases[] = {
      {"Count+1", 20, true, "count", "+1", false},
      {"abcdefghijklmnopqrst", 20, true, "abcdefghijklmnopqrst", "", false},
      {"abcdefghijklmnopqrstU", 20, true, "abcdefghijklmnopqrst", "U", false},
      {"a_1 b", 20, false, "a_1", " b", false},
      {"\xe9t\xe9", 20, false, "", "\xe9t\xe9", false},  // bytes above 7Fh are no name characters
      {"x[0]", 20, true, "x000", "", false},
      {"x[999]!", 20, true, "x999", "!", false},
      {"x[7]", 20, false, "x", "[7]", false},
      {"line[#i]", 20, true, "line012", "", false},
      {"t[#i][1]", 20, true, "t012", "[1]", false},
      {"x[1000]", 20, true, "x", "[1000]", true},
      {"x[-1]", 20, true, "x", "[-1]", true},
      {"x[1", 20, true, "x", "[1", true},
      {"x[y]", 20, true, "x", "[y]", true},
      {"abcdefghijklmnopq[1]", 20, true, "abcdefghijklmnopq001", "", false},  // 17: room for 3
      {"abcdefghijklmnopqr[1]", 20, true, "abcdefghijklmnopqr", "[1]", false},  // 18: no room
      {"ElseIf x", 17, false, "elseif", " x", false},
  };
  for (const ScanCase& c : cases) {
    Fixture f;
    f.in.symbols.sydefnum("#i", 12, 0);
    f.symbols.setSubscriptEvaluator(
        [&f](const char* text, std::int32_t& value, std::size_t& consumed) {
          return fakeSubscript(f.in, text, value, consumed);
        });
    char name[SymbolTable::kNameLimit + 1];
    const char* rest = f.symbols.namescan(c.text, name, c.limit, c.subscripts);
    EXPECT_STREQ(name, c.name) << c.text;
    EXPECT_STREQ(rest, c.rest) << c.text;
    bool reported = f.host.captured().find("Error: Bad subscript\n") != std::string::npos;
    EXPECT_EQ(reported, c.badSubscript) << c.text << ": " << f.host.captured();
    EXPECT_EQ(f.in.shared.shellState, state::kPrompt);
  }
}

TEST(NameScan, WithoutAnEvaluatorEverySubscriptIsBad) {
  Fixture f;
  f.symbols.setSubscriptEvaluator(nullptr);
  f.in.shared.shellState = state::kRun;
  char name[SymbolTable::kNameLimit + 1];
  const char* rest = f.symbols.namescan("x[1]", name, 20, true);
  EXPECT_STREQ(name, "x");
  EXPECT_STREQ(rest, "[1]");
  EXPECT_EQ(f.in.shared.shellState, state::kPrompt);  // severity 135 stops the run
}

}  // namespace
}  // namespace voq
