/*
 * Tests the interpreter's variable store: the predefined variables that startUp creates, numeric
 * and string reads and writes through vars, how assignments interact with symbol-table levels, and
 * how console output obeys the #paged switch. Each test builds its own Host with the test budget
 * and scripted console input, then wraps it in an Interpreter. Most tests call shell.startUp
 * first, since the predefined variables are made there. Messages and errors are checked as text in
 * host.captured().
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "test_budget.h"
#include "platform/host.h"
#include "shell/interpreter.h"

namespace voq {
namespace {

// Reads a string variable into a buffer one byte longer than kValueSize, so a value at full size
// still has room for its terminator.
std::string str(Interpreter& in, const char* name) {
  char value[Variables::kValueSize + 1];
  in.vars.getstr(value, name);
  return value;
}

TEST(PredefinedVariables, ExistAfterStartUpWithTheirValues) {
  Host host(kTestBudget, "");
  host.setEnvironment(std::make_unique<ScriptedEnvironment>(
      ScriptedEnvironment::Variables{{"PATH", "/usr/bin:/opt/$x#1"}}));
  Interpreter in(host);
  // The switch "/x" chooses nothing here and still appears in $cmdline, while the environment PATH
  // feeds $path.
  in.shell.startUp({"prog", "one", "two", "/x"});
  const struct {
    const char* name;
    const char* value;
  } strings[] = {
      {"$prompt", "? "},   {"$blank", " "},
      {"$null", ""},       {"$newline", "\n"},
      {"$version", "1.01 Large"},
      {"$path", "/usr/bin:/opt/\\$x\\#1"},  // escaped: the '$' is no reference
      {"$screentype", "IBM"},
      {"$cmdline", "one two /x"},
  };
  for (const auto& s : strings) {
    EXPECT_EQ(str(in, s.name), s.value) << s.name;
    EXPECT_EQ(in.symbols.sylookup(s.name)->level, level::kPredefined) << s.name;
  }
  EXPECT_EQ(in.vars.getnum("#paged"), 1);
  EXPECT_EQ(in.vars.getnum("#case"), 0);
  EXPECT_EQ(in.vars.getnum("#sstep"), 0);
  EXPECT_EQ(in.symbols.sylookup("#sstep")->level, level::kPredefined);
  // No other variables.
  int count = 0;
  // Walks every entry of kind 'v'; the 11 expected are the 8 strings above plus #paged, #case and
  // #sstep.
  for (Symbol* e = in.symbols.syfirst('v'); e; e = in.symbols.synext('v')) ++count;
  EXPECT_EQ(count, 11);
  // Banner only: no message.
  EXPECT_EQ(host.captured().find("Warning"), std::string::npos);
}

TEST(PredefinedVariables, ScreenTypeNamesAndUnsetPath) {
  const struct {
    std::vector<std::string> words;
    const char* name;
  } cases[] = {{{"/sharp"}, "Sharp LCD"}, {{"/ansi"}, "ANSI"}, {{"/ibm"}, "IBM"}};
  for (const auto& c : cases) {
    Host host(kTestBudget, "");
    Interpreter in(host);
    in.shell.startUp(c.words);
    EXPECT_EQ(str(in, "$screentype"), c.name);
    EXPECT_EQ(str(in, "$path"), "");
  }
}

TEST(PredefinedVariables, CommandLineIsExpandedOnce) {
  Host host(kTestBudget, "");
  Interpreter in(host);
  in.shell.startUp({"prog", "v$version", "$nope", "\\$blank"});
  // Each word is expanded once: v$version becomes "v1.01 Large", the unknown $nope stays as
  // written, and the escaped \$blank keeps its backslash without being expanded.
  EXPECT_EQ(str(in, "$cmdline"), "v1.01 Large $nope \\$blank");
}

TEST(PredefinedVariables, ALongPathIsCutThenEscapedWithAWarning) {
  Host host(kTestBudget, "");
  host.setEnvironment(std::make_unique<ScriptedEnvironment>(
      ScriptedEnvironment::Variables{{"PATH", std::string(255, 'd') + "$$"}}));
  Interpreter in(host);
  in.shell.startUp({});
  // 255 'd's plus "$$" is over the limit, so the two '$' are cut off before escaping and no
  // backslashes appear.
  EXPECT_EQ(str(in, "$path"), std::string(255, 'd'));
  EXPECT_NE(host.captured().find("Warning: String too long - truncated <"), std::string::npos);
}

TEST(VariableAccess, NumbersReadWriteAndWrap) {
  Host host(kTestBudget, "");
  Interpreter in(host);
  in.shared.shellState = state::kRun;
  EXPECT_EQ(in.vars.getnum("#abc"), 0);
  // Reading an undefined number returns 0, prints an error and drops shellState from kRun back to
  // kPrompt.
  EXPECT_EQ(host.captured(), "Error: Undefined variable <#abc>\n");
  EXPECT_EQ(in.shared.shellState, state::kPrompt);
  EXPECT_FALSE(in.symbols.syexists("#abc"));  // reading creates nothing

  // Adding to an undefined number also leaves it undefined.
  in.vars.addnum("#abc", 1, 1);
  EXPECT_FALSE(in.symbols.syexists("#abc"));

  const struct {
    std::int32_t start, factor, addend, result;
  } cases[] = {
      {2147483647, 1, 1, INT32_MIN},
      {INT32_MIN, 1, -1, 2147483647},
      {INT32_MIN, -1, 0, INT32_MIN},
      {100000, 100000, 7, 1410065415},  // 10^10 + 7 modulo 2^32
      {-3, 2, 1, -5},
  };
  // For the fourth case, 10^10 minus 2 × 2^32 gives 1410065408, and adding 7 gives the expected
  // result.
  for (const auto& c : cases) {
    in.vars.setnum("#x", c.start);
    in.vars.addnum("#x", c.factor, c.addend);
    EXPECT_EQ(in.vars.getnum("#x"), c.result) << c.start << "*" << c.factor << "+" << c.addend;
  }
}

TEST(VariableAccess, AssignmentCreatesGlobalsBehindLocals) {
  Host host(kTestBudget, "");
  Interpreter in(host);
  in.shell.startUp({});
  // A procedure at depth 1 has a local #t; it assigns $prompt and a new
  // global #t would not shadow the local.
  in.symbols.sydefnum("#t", 5, 1);
  in.vars.setstr("$prompt", "> ");
  // Places a global #t below the level-1 local, so the lookup on the next line still finds the
  // local value 5.
  in.symbols.syplace("#t", level::kGlobal)->value = 9;
  EXPECT_EQ(in.vars.getnum("#t"), 5);
  in.vars.setnum("#g", 3);  // a new name: global
  EXPECT_EQ(in.symbols.sylookup("#g")->level, level::kGlobal);
  // Popping level 1 removes the local #t, so the global 9 placed earlier becomes visible.
  in.symbols.sypop('v', 1);  // the procedure ends
  EXPECT_EQ(in.vars.getnum("#t"), 9);
  EXPECT_EQ(in.vars.getnum("#g"), 3);
  EXPECT_EQ(str(in, "$prompt"), "> ");
  // Assigning an existing predefined variable changes its value but keeps its level.
  EXPECT_EQ(in.symbols.sylookup("$prompt")->level, level::kPredefined);
}

TEST(VariableAccess, StringsReadWithoutCreating) {
  Host host(kTestBudget, "");
  Interpreter in(host);
  EXPECT_EQ(str(in, "$abc"), "$abc");
  EXPECT_FALSE(in.symbols.syexists("$abc"));
  EXPECT_EQ(host.captured(), "");
  in.vars.setstr("$long", std::string(300, 'z').c_str());
  // A 300-character value is stored cut to 256 characters.
  EXPECT_EQ(str(in, "$long"), std::string(256, 'z'));
  in.vars.setstr("$long", "short");
  EXPECT_EQ(str(in, "$long"), "short");
  // Only one entry remains, holding "short" (five characters plus one byte); the longer value is
  // not still counted.
  EXPECT_EQ(host.budget().used(), SymbolTable::kEntryBytes + 6);
}

TEST(PagedSwitch, ObeysPagedAndSurvivesItsRemoval) {
  // A value of -1 stands for deleting #paged rather than setting it.
  for (int paged : {1, 0, -1}) {
    Host host(kTestBudget, "\n\n\n");
    Interpreter in(host);
    in.shell.startUp({"/ansi"});
    in.console.pagePauses = true;  // as for a person at a terminal
    if (paged < 0) {
      in.symbols.sydelete("#paged");
    } else {
      in.vars.setnum("#paged", paged);
    }
    // Resets the line count so that the 30 lines cross a page boundary within this loop.
    in.shared.linecount = 0;
    std::size_t before = host.captured().size();
    for (int i = 0; i < 30; ++i) in.console.typeline("line");
    std::string out = host.captured().substr(before);
    bool paused = out.find("Press ENTER to continue") != std::string::npos;
    EXPECT_EQ(paused, paged == 1) << paged;
    bool reported = out.find("Error: Undefined variable <#paged>") != std::string::npos;
    // A deleted #paged is reported as undefined, yet output goes on without a pause.
    EXPECT_EQ(reported, paged < 0) << paged;
  }
}

}  // namespace
}  // namespace voq
