/*
 * Checks that loading a program file fills the code array and symbol table, writes the progress
 * text and sets the shell state, and how load errors, the code-line limit and memory exhaustion
 * end a load. Each ProgramFile writes its text into a temporary folder of its own, and the Load
 * fixture wires a Host with the test budget to an Interpreter. Before each run, Load sets the
 * program file name and the kLoadAndRun state, because loadProgram works from both. A second run
 * on the same Load shows what a new load clears.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "test_budget.h"
#include "platform/files.h"
#include "platform/host.h"
#include "shell/interpreter.h"

namespace voq {
namespace {

namespace fs = std::filesystem;

// A program file in a folder of its own, named by its full path.
struct ProgramFile {
  explicit ProgramFile(const std::string& text) {
    // The object's address goes into the folder name, so two files alive at once get different
    // folders.
    folder = fs::temp_directory_path() /
             ("voq_loader_" + std::to_string(reinterpret_cast<std::uintptr_t>(this)));
    fs::create_directories(folder);
    // The path has no extension; the first test expects the loader to find prog.vql and to record
    // the name with ".vql" added.
    path = (folder / "prog").string();
    // Binary mode writes the newlines exactly as given in the text.
    std::ofstream(path + ".vql", std::ios::binary) << text;
  }
  // remove_all deletes the file together with its folder.
  ~ProgramFile() { fs::remove_all(folder); }
  fs::path folder;
  std::string path;
};

struct Load {
  explicit Load(const std::string& programFile) : host(kTestBudget, ""), in(host) {
    in.shell.programFile = programFile;
    // A successful load moves this state on to kResolveAfterLoadAndRun.
    in.shared.shellState = state::kLoadAndRun;
  }
  void run() { in.loader.loadProgram(); }
  Host host;
  Interpreter in;
};

TEST(SourceLoader, LoadsTheFoundFileAndResolvesAfterwards) {
  ProgramFile file("proc main\n  greet\nendproc\nproc greet\nendproc\n");
  Load load(file.path);
  load.run();
  EXPECT_EQ(load.host.captured(), "One moment please... loading complete.\n");
  EXPECT_EQ(load.in.shell.programFile, file.path + ".vql");
  EXPECT_EQ(load.in.shared.shellState, state::kResolveAfterLoadAndRun);
  EXPECT_EQ(load.in.code.opcodeAt(2), opcode::kCall);
  EXPECT_STREQ(load.in.code.textAt(2), "*greet");
  EXPECT_TRUE(load.in.shared.canRun);
  EXPECT_EQ(load.in.loader.includeDepth(), -1);
}

TEST(SourceLoader, ANewLoadForgetsThePreviousProgram) {
  ProgramFile first("proc show\nendproc\n");
  ProgramFile second("proc main\nendproc\n");
  Load load(first.path);
  load.run();
  EXPECT_NE(load.in.symbols.sylabelline("*show"), 0);
  // Defines a global number so the test can check that a new load clears variables as well as
  // labels.
  load.in.symbols.sydefnum("#left", 1, level::kGlobal);
  load.in.shell.programFile = second.path;
  load.run();
  EXPECT_EQ(load.in.symbols.sylabelline("*show"), 0);
  EXPECT_EQ(load.in.symbols.sylabelline("*main"), 1);
  EXPECT_FALSE(load.in.symbols.syexists("#left"));
}

TEST(SourceLoader, AReadErrorEndsTheFileWithAMessage) {
  // Reading the process's own memory file at offset 0 fails.
  if (fileStatus("/proc/self/mem") == FileStatus::kMissing) GTEST_SKIP();
  // A path that exists but cannot be read; the load still ends with "loading complete." and leaves
  // canRun set.
  Load load("/proc/self/mem");
  load.run();
  EXPECT_EQ(load.host.captured(),
            "One moment please... Error (line 1): Unable to read file\n\nloading complete.\n");
  // The error stops a run but does not prevent one.
  EXPECT_TRUE(load.in.shared.canRun);
}

TEST(SourceLoader, MoreThan10240CodeLinesStopTheLoad) {
  std::string text = "proc main\n";
  for (int i = 0; i < 10300; ++i) text += "t x\n";
  ProgramFile file(text);
  Load load(file.path);
  load.run();
  // Reported once, with the line that did not fit; no closing pass follows.
  EXPECT_EQ(load.host.captured(),
            "One moment please... Error (line 10240): Out of memory in emit code block.\nt x\n");
  EXPECT_EQ(load.in.code.count(), CodeArray::kMaxLines);
  EXPECT_FALSE(load.in.shared.canRun);
  EXPECT_EQ(load.in.loader.includeDepth(), -1);
}

TEST(SourceLoader, RunningOutOfMemoryStopsTheLoad) {
  std::string text = "proc main\n";
  for (int i = 0; i < 2000; ++i) text += "t line " + std::to_string(i) + "\n";
  ProgramFile file(text);
  Load load(file.path);
  MemoryBudget& budget = load.host.budget();
  // Leaves only 8000 of the largest free block, so the load starts but runs out partway through
  // the 2000 lines.
  budget.charge(budget.largestFree() - 8000);
  load.run();
  const std::string& out = load.host.captured();
  EXPECT_NE(out.find("Out of memory in emit "), std::string::npos) << out;
  // The first and last finds agree, so the message appears exactly once.
  EXPECT_EQ(out.find("Out of memory"), out.rfind("Out of memory"));
  EXPECT_EQ(out.find("loading complete."), std::string::npos);
  EXPECT_FALSE(load.in.shared.canRun);
  EXPECT_EQ(load.in.loader.includeDepth(), -1);
}

}  // namespace
}  // namespace voq
