// The hot paths allocate nothing per statement: scanning, evaluating,
// dispatching, variable access and procedure calls reuse what earlier
// statements released. Every allocation of the test program is counted.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

#include "program_fixture.h"

namespace {
long allocations = 0;

void* counted(std::size_t bytes) {
  ++allocations;
  return std::malloc(bytes ? bytes : 1);
}
}  // namespace

void* operator new(std::size_t bytes) {
  if (void* block = counted(bytes)) return block;
  throw std::bad_alloc();
}
void* operator new[](std::size_t bytes) {
  if (void* block = counted(bytes)) return block;
  throw std::bad_alloc();
}
void* operator new(std::size_t bytes, const std::nothrow_t&) noexcept { return counted(bytes); }
void* operator new[](std::size_t bytes, const std::nothrow_t&) noexcept { return counted(bytes); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }

namespace voq {
namespace {

TEST(Allocation, ScanningAndEvaluatingAllocateNothing) {
  testing::CompiledProgram program;
  Interpreter& in = program.in;
  in.vars.setnum("#x", 5);
  in.vars.setnum("#i", 7);
  in.vars.setstr("$s", "abc");
  ASSERT_TRUE(in.scanner.lxpush());
  const char* text = "(#x + #i * 3 - 7) mod 1000003 > 5 and \"$s\" = \"ABC\" or #x has 1";
  long before = allocations;
  for (int pass = 0; pass < 1000; ++pass) {
    in.scanner.lxbegin(text);
    std::int32_t value = 0;
    ASSERT_TRUE(in.evaluator.numexp(value, severity::kStop));
  }
  EXPECT_EQ(allocations - before, 0);
}

// Runs `*main` of a program whose body repeats `passes` times and returns
// the allocations of the run.
long allocationsOfRun(const std::string& body, int passes) {
  std::string count = std::to_string(passes);
  std::string header = "proc main";
  std::string loop = "loop " + count + " times";
  std::string rest = body;
  testing::CompiledProgram program;
  std::initializer_list<const char*> lines = {header.c_str(), "#x = 0", loop.c_str(), rest.c_str(),
                                              "endloop", "endproc", "numfunc fib(#n)",
                                              "if #n < 2", "return #n", "endif",
                                              "return *fib(#n - 1) + *fib(#n - 2)", "endfunc"};
  program.compile(lines);
  program.finish();
  program.in.shared.shellState = state::kPrompt;
  long before = allocations;
  program.in.engine.runEntryPoint(program.in.symbols.sylabelline("*main"));
  EXPECT_EQ(program.in.shared.maxSeverity, 0) << program.output();
  return allocations - before;
}

TEST(Allocation, StatementsAllocateNothingPerPass) {
  const char* bodies[] = {
      "#x = (#x + 3 * 7 - 1) mod 1000003",
      "c $s=abc$blank",
      "c $s=<#x|$blank>",
      "#f = *fib(5)",
  };
  for (const char* body : bodies) {
    EXPECT_EQ(allocationsOfRun(body, 10), allocationsOfRun(body, 1000)) << body;
  }
}

// A menu shown over and over, answered wrongly, with help and with an
// accepted answer: its option list is built and freed each time, in the
// storage the previous showing left.
long allocationsOfMenus(int passes) {
  std::string answers;
  for (int pass = 0; pass < passes; ++pass) answers += "x\n?\nyes\n";
  testing::CompiledProgram program(answers);
  std::string loop = "loop " + std::to_string(passes) + " times";
  program.compile({"proc main", "$y=y", loop.c_str(), "menu", "option if (1) Apples $tag",
                   "option accept (\"yes\", $y) Yes", "option notag Pears", "help", "repeat",
                   "endmenu", "endloop", "endproc"});
  program.finish();
  program.in.shared.shellState = state::kPrompt;
  // The output collects in one string: room for all of it is made first.
  const_cast<std::string&>(program.output()).reserve(std::size_t{1} << 20);
  long before = allocations;
  program.in.engine.runEntryPoint(program.in.symbols.sylabelline("*main"));
  EXPECT_EQ(program.in.shared.maxSeverity, 0) << program.output();
  EXPECT_NE(program.output().find("Please select one of the options shown."), std::string::npos);
  return allocations - before;
}

TEST(Allocation, MenusAllocateNothingPerShowing) {
  EXPECT_EQ(allocationsOfMenus(10), allocationsOfMenus(1000));
}

// A file written line by line and read back to its end: the lines that
// write, read and compare what was read take nothing per line.
long allocationsOfFileLines(int lines) {
  std::string path = ::testing::TempDir() + "voq_allocation_lines.txt";
  std::string openWrite = "#f = *open(\"" + path + "\", \"w\")";
  std::string openRead = "#f = *open(\"" + path + "\", \"r\")";
  std::string loop = "loop " + std::to_string(lines) + " times";
  testing::CompiledProgram program;
  program.compile({"proc main", openWrite.c_str(), "#i = 0", "$w=words", loop.c_str(), "#i++",
                   "write #f, Line #i of $w", "endloop", "close #f", openRead.c_str(), "#n = 0", "loop",
                   "read #f, $line", "exit if $line = \"End of file.\"", "#n++", "endloop", "close #f",
                   "endproc"});
  program.finish();
  program.in.shared.shellState = state::kPrompt;
  long before = allocations;
  program.in.engine.runEntryPoint(program.in.symbols.sylabelline("*main"));
  long made = allocations - before;
  EXPECT_EQ(program.in.shared.maxSeverity, 0) << program.output();
  EXPECT_EQ(program.in.vars.getnum("#n"), lines);
  std::remove(path.c_str());
  return made;
}

TEST(Allocation, FileLinesAllocateNothingPerLine) {
  EXPECT_EQ(allocationsOfFileLines(10), allocationsOfFileLines(1000));
}

}  // namespace
}  // namespace voq
