// The processes service on this host: how a child's end is reported, which
// command lines count as failed, and how file names are put into command
// lines.
#include "platform/processes.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace voq {
namespace {

// A command that ends with exit code 3 is not counted as failed, but 126 and 127 are, and no
// signal is.
TEST(PosixProcesses, CommandEndsAsTheChildEnded) {
  struct Case {
    const char* command;
    ChildEnd::Kind kind;
    int exitCode;
    bool interrupted;
    bool failed;
  };
  // "exit 300" reads back as 44 because only the low 8 bits of an exit status survive: 300 − 256 =
  // 44. Only SIGINT sets `interrupted`.
  const Case cases[] = {
      {"exit 0", ChildEnd::Kind::kExited, 0, false, false},
      {"exit 3", ChildEnd::Kind::kExited, 3, false, false},
      {"exit 300", ChildEnd::Kind::kExited, 44, false, false},
      {"kill -INT $$", ChildEnd::Kind::kSignalled, 0, true, false},
      {"kill -TERM $$", ChildEnd::Kind::kSignalled, 0, false, false},
      {"no-such-command-anywhere", ChildEnd::Kind::kExited, 127, false, true},
      {"/dev/null", ChildEnd::Kind::kExited, 126, false, true},
  };
  PosixProcesses processes;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    // The text goes through a shell, since `exit` and `$$` need one.
    ChildEnd end = processes.runCommand(c.command);
    EXPECT_EQ(end.kind, c.kind);
    EXPECT_EQ(end.exitCode, c.exitCode);
    EXPECT_EQ(end.interrupted, c.interrupted);
    EXPECT_EQ(commandFailed(end), c.failed);
  }
}

// `type` shows a file as DOS users expect, through the default command
// interpreter; a program started directly gets its arguments one by one.
TEST(PosixProcesses, DosWordAndProgramArguments) {
  std::string folder = ::testing::TempDir();
  std::string data = folder + "voq_processes_data.txt";
  std::string out = folder + "voq_processes_out.txt";
  std::ofstream(data) << "line one\n";
  PosixProcesses processes;
  // commandWord makes each path a single word even if the temp folder holds blanks or shell
  // characters.
  ChildEnd end = processes.runCommand("type " + commandWord(data) + " > " + commandWord(out));
  EXPECT_EQ(end.kind, ChildEnd::Kind::kExited);
  EXPECT_EQ(end.exitCode, 0);
  std::ifstream shown(out);
  std::string line;
  std::getline(shown, line);
  EXPECT_EQ(line, "line one");

  // With `-c`, "zero" becomes `$0`, so `$#` counts "a" and "b c". That is 2, because no shell
  // splits "b c".
  end = processes.runProgram("/bin/sh", {"-c", "exit $#", "zero", "a", "b c"});
  EXPECT_EQ(end.exitCode, 2);
  std::remove(data.c_str());
  std::remove(out.c_str());
}

// Run directly, a missing program and a file that cannot be executed both give kNotStarted rather
// than the shell's 127 or 126.
TEST(PosixProcesses, ProgramThatCannotStart) {
  PosixProcesses processes;
  ChildEnd end = processes.runProgram("/no/such/program", {});
  EXPECT_EQ(end.kind, ChildEnd::Kind::kNotStarted);
  EXPECT_FALSE(end.outOfMemory);
  EXPECT_TRUE(commandFailed(end));
  EXPECT_EQ(processes.runProgram("/dev/null", {}).kind, ChildEnd::Kind::kNotStarted);
}

// Plain names pass unchanged and a backslash becomes '/'. Anything else is put in single quotes,
// and an inner quote is written as `'\''`. An empty name becomes `''`.
TEST(CommandWord, QuotesOnlyWhatNeedsIt) {
  const std::pair<const char*, const char*> cases[] = {
      {"demo.vql", "demo.vql"},
      {"/home/ann/work-1/menu_2.vql", "/home/ann/work-1/menu_2.vql"},
      {"sub\\prog.vql", "sub/prog.vql"},
      {"my menu.vql", "'my menu.vql'"},
      {"a;rm -rf x", "'a;rm -rf x'"},
      {"$(date)`x`", "'$(date)`x`'"},
      {"it's", "'it'\\''s'"},
      {"", "''"},
  };
  for (const auto& [name, word] : cases) EXPECT_EQ(commandWord(name), word) << name;
}

// Queued ends are given out in order. After the queue is empty a run still gives an exited end.
// Each request is recorded as "program" with its arguments joined by '|', or as "command" with its
// text.
TEST(ScriptedProcesses, RecordsRequestsAndAnswersInTurn) {
  ScriptedProcesses processes;
  processes.queue(ChildEnd::exited(3));
  processes.queue(ChildEnd::notStarted(true));
  EXPECT_EQ(processes.runProgram("prog.com", {"a", "b"}).exitCode, 3);
  EXPECT_TRUE(processes.runCommand("dir *.vql").outOfMemory);
  EXPECT_EQ(processes.runCommand("x").kind, ChildEnd::Kind::kExited);
  EXPECT_EQ(processes.requests(),
            (std::vector<std::string>{"program prog.com a|b", "command dir *.vql", "command x"}));
}

}  // namespace
}  // namespace voq
