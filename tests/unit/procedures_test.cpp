#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "program_fixture.h"

namespace voq {
namespace {

using testing::CompiledProgram;

// A program compiled with the real executors, ready to run its `*main`.
struct Program : CompiledProgram {
  explicit Program(std::initializer_list<const char*> lines) {
    compile(lines);
    finish();
    in.shared.shellState = state::kPrompt;
    in.shared.maxSeverity = 0;
  }

  // Runs `*main`; the exit status when the run ended the interpreter, -1
  // when it came back.
  int run() {
    try {
      in.engine.runEntryPoint(in.symbols.sylabelline("*main"));
    } catch (const HostExit& exit) {
      return exit.status;
    }
    return -1;
  }
};

// ---- the argument-list stack

TEST(Arguments, ListsAndNodesAreChargedAndGiveTheirMemoryBack) {
  Program p({"proc main", "endproc"});
  MemoryBudget& budget = p.host.budget();
  Arguments& arguments = p.in.arguments;
  std::size_t before = budget.used();
  p.in.scanner.lxbegin("(1+2, \"a$\", -4)");
  EXPECT_TRUE(arguments.parglist(Arguments::kCallInExpression));
  EXPECT_EQ(arguments.argcount(), 3);
  EXPECT_EQ(arguments.argkind(1), token::kNumVariable);
  EXPECT_EQ(arguments.argnum(1), 3);
  EXPECT_EQ(arguments.argkind(2), token::kStrVariable);
  char text[Evaluator::kStringSize + 1];
  arguments.argstr(text, 2);
  EXPECT_STREQ(text, "a$");
  EXPECT_EQ(arguments.argnum(3), -4);
  // Beyond the list: the neutral answers.
  EXPECT_EQ(arguments.argkind(4), token::kUnknownChar);
  EXPECT_EQ(arguments.argnum(0), 0);
  // A list, three nodes and the saved "a$".
  EXPECT_EQ(budget.used() - before, Arguments::kListBytes + 3 * Arguments::kNodeBytes + 3);
  arguments.argpop();
  EXPECT_EQ(budget.used(), before);
  EXPECT_EQ(arguments.depth(), 0);
}

TEST(Arguments, WhereTheListEnds) {
  struct Case {
    const char* text;
    int code;
    bool read;
    int count;
    const char* rest;  // the next character left for the caller
  };
  const Case cases[] = {
      {"", Arguments::kCallStatement, false, 0, ""},
      {"()", Arguments::kCallStatement, false, 0, ""},
      {"( ) + 1", Arguments::kCallInExpression, false, 0, " + 1"},
      // Without '(' an expression's call takes nothing.
      {" + 1", Arguments::kCallInExpression, false, 0, " + 1"},
      {"  rest", Arguments::kCallInExpression, false, 0, "  rest"},
      // A `call` statement's list may go without parentheses.
      {" 1, \"x\"", Arguments::kCallStatement, true, 2, ""},
      {"(7) * 2", Arguments::kCallInExpression, true, 1, " * 2"},
  };
  for (const Case& c : cases) {
    Program p({"proc main", "endproc"});
    p.in.scanner.lxbegin(c.text);
    EXPECT_EQ(p.in.arguments.parglist(c.code), c.read) << c.text;
    EXPECT_EQ(p.in.arguments.argcount(), c.count) << c.text;
    EXPECT_STREQ(p.in.scanner.top()->position, c.rest) << c.text;
    EXPECT_EQ(p.output(), "") << c.text;
  }
}

TEST(Arguments, OutOfMemoryForAListOrANode) {
  for (std::size_t room : {std::size_t{0}, Arguments::kListBytes}) {
    Program p({"proc main", "endproc"});
    MemoryBudget& budget = p.host.budget();
    ASSERT_TRUE(budget.charge(budget.largestFree() - room));
    p.in.scanner.lxbegin("(1)");
    EXPECT_THROW(p.in.arguments.parglist(Arguments::kCallStatement), HostExit);
    EXPECT_EQ(p.output(), room == 0 ? "Error: Out of memory in parglist.\n"
                                    : "Error: Out of memory in parglist ap.\n");
  }
}

// ---- calls

TEST(Procedures, AFailedCallLeavesNoListBehind) {
  // The header fails, and so does a call whose run is refused after a
  // stop: neither list may stay charged.
  Program p({"proc main", "call p(1, *f(2))", "endproc",
             "proc p(#a, #b)", "endproc",
             "numfunc f", "return 1", "endfunc"});
  p.in.flow.fcreset();  // as every run does
  std::size_t before = p.host.budget().used();
  EXPECT_EQ(p.run(), -1);
  EXPECT_NE(p.output(), "");
  EXPECT_EQ(p.in.arguments.depth(), 0);
  EXPECT_EQ(p.host.budget().used(), before);
}

TEST(Procedures, AHeaderThatDoesNotNameItsOwnLabel) {
  // 'proc 5' registers "*5", but its header's text scans as '*' and 5.
  Program p({"proc main", "endproc", "proc 5", "endproc"});
  p.in.engine.runEntryPoint(p.in.symbols.sylabelline("*5"));
  EXPECT_EQ(p.output(),
            "Error (line 3): Bad or missing name in proc/function statement\n"
            "Command proc, arg <*5>\n");
}

// A kept sum of calls reads each called name's label as it stands when
// the call is reached: a label that the call before it turns into a string
// function's, or a first name whose label changed since the line last
// ran, is met where reading the text meets it, with its message.
TEST(Procedures, AKeptSumOfCallsSeesALabelChange) {
  const std::initializer_list<const char*> lines = {
      "proc main", "#r = *f(1) + *g(2) + *f(3)", "t r #r", "endproc",
      "numfunc f(#x)", "t f #x", "declare #y", "return #x", "endfunc",
      "numfunc g(#x)", "return #x * 10", "endfunc"};
  // The `declare` line in *f turns *g into a string function's label
  // while this is set.
  static bool relabelling = false;
  auto program = [&] {
    auto p = std::make_unique<Program>(lines);
    p->in.engine.install(opcode::kDeclare, [](Interpreter& in, Opcode, std::uint16_t) {
      if (relabelling) in.symbols.sylabel("*g", labelkind::kStringFunction, in.symbols.sylabelline("*g"));
    });
    return p;
  };
  auto rerun = [](Program& p) {
    std::size_t before = p.output().size();
    p.run();
    p.in.shared.shellState = state::kPrompt;
    p.in.shared.maxSeverity = 0;
    return p.output().substr(before);
  };

  struct Change {
    const char* what;
    void (*make)(Interpreter& in);
    const char* message;
  };
  const Change changes[] = {
      {"a later name, by the call before it", [](Interpreter&) { relabelling = true; },
       "f 1\nError (line 2): Bad or missing simple factor\n"},
      {"the first name, between runs",
       [](Interpreter& in) { in.symbols.sylabel("*f", labelkind::kStringFunction, in.symbols.sylabelline("*f")); },
       "Error: Unexpected string or bad string comparison\n"},
  };
  for (const Change& change : changes) {
    relabelling = false;
    auto kept = program();
    EXPECT_EQ(rerun(*kept), "f 1\nf 3\nr 24\n");
    EXPECT_EQ(rerun(*kept), "f 1\nf 3\nr 24\n");
    change.make(kept->in);
    std::string said = rerun(*kept);
    // The same change before a first run, which reads the text.
    relabelling = false;
    auto fresh = program();
    change.make(fresh->in);
    EXPECT_EQ(said, rerun(*fresh)) << change.what;
    EXPECT_NE(said.find(change.message), std::string::npos) << change.what << said;
  }
  relabelling = false;
}

// ---- deep recursion: the memory budget runs out before the native stack

struct Recursion {
  const char* what;
  std::initializer_list<const char*> lines;
};

// A header that has bound its parameters before reads its name's label
// afresh once a label of that name has come in front of it: the kind no
// longer fits the header.
TEST(Procedures, AKeptHeaderSeesItsLabelChange) {
  Program p({"proc main", "call show 1", "endproc", "proc show(#a)", "t shown #a", "endproc"});
  EXPECT_EQ(p.run(), -1);
  EXPECT_EQ(p.run(), -1);
  EXPECT_EQ(p.output(), "shown 1\nshown 1\n");
  int line = p.in.symbols.sylabelline("*show");
  p.in.symbols.sylabel("*show", labelkind::kNumericFunction, line);
  p.in.shared.shellState = state::kPrompt;
  EXPECT_EQ(p.run(), -1);
  EXPECT_EQ(p.output(),
            "shown 1\nshown 1\n"
            "Error (line 4): Bad or missing name in proc/function statement\n"
            "Command proc, arg <*show(#a)>\n");
}

TEST(Procedures, RecursionEndsWithOutOfMemoryWellWithinTheNativeStack) {
  const Recursion shapes[] = {
      {"call statement", {"proc main", "call main", "endproc"}},
      {"numeric function in an expression",
       {"proc main", "#x = *f(1)", "endproc",
        "numfunc f(#n)", "return *f(#n + 1) + 1", "endfunc"}},
      {"string function in a comparison",
       {"proc main", "if *s(\"a\") = \"b\"", "endif", "endproc",
        "strfunc s($v)", "if *s($v) < \"$v\"", "endif", "return $v", "endfunc"}},
      {"function inside an expanded string",
       {"proc main", "$x = *s", "endproc",
        "strfunc s", "return \"<*s>\"", "endfunc"}},
      {"calls inside argument lists",
       {"proc main", "#x = *f(1, \"a\")", "endproc",
        "numfunc f(#n, $s)", "return *f(*f(#n, \"x\"), \"y\")", "endfunc"}},
  };
  for (const Recursion& shape : shapes) {
    Program p(shape.lines);
    EXPECT_EQ(p.run(), 1) << shape.what;
    EXPECT_NE(p.output().find("Out of memory in "), std::string::npos) << shape.what << p.output();
    std::size_t stack = p.in.procedures.deepestNativeStack();
    int depth = p.in.shared.callDepth;
    std::printf("%-36s depth %5d, native stack %8zu bytes, %5zu per level\n", shape.what, depth,
                stack, stack / static_cast<std::size_t>(depth));
    EXPECT_GT(depth, 500) << shape.what;
    // The budget ran out first: the stack allowance was never reached.
    // Under AddressSanitizer every frame carries guard zones, so a level
    // takes far more stack than in the programs users run; there the
    // backstop may come first, and it reports the same out-of-memory.
#ifndef __SANITIZE_ADDRESS__
    EXPECT_LT(stack, Procedures::kNativeStackAllowance) << shape.what;
#endif
  }
}

TEST(Procedures, LinesThatNestDeeplyStopAtTheNativeStackAllowance) {
  // Each level holds a hundred open parentheses: the memory budget would
  // allow more levels than the host's stack could hold.
  std::string body = "return " + std::string(100, '(') + "*f" + std::string(100, ')');
  Program p({"proc main", "#x = *f", "endproc", "numfunc f", body.c_str(), "endfunc"});
  EXPECT_EQ(p.run(), 1);
  std::size_t stack = p.in.procedures.deepestNativeStack();
  EXPECT_GT(stack, Procedures::kNativeStackAllowance);
  EXPECT_LT(stack, Procedures::kNativeStackAllowance + 1024 * 1024);
  EXPECT_NE(p.output().find("Error (line 5): Out of memory in parglist.\n"), std::string::npos)
      << p.output().substr(0, 200);
}

}  // namespace
}  // namespace voq
