// What the statements that start programs and commands hand to the
// processes service, `pause` on the clock and `poke` on the emulated
// memory. The services are the scripted ones: nothing is started and no
// wait takes time.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>

#include "io/user_files.h"
#include "platform/clock.h"
#include "platform/file_system.h"
#include "platform/processes.h"
#include "statement_prompt.h"

namespace voq {
namespace {

struct ScriptedPrompt : testing::StatementPrompt {
  ScriptedPrompt() {
    auto scripted = std::make_unique<ScriptedProcesses>();
    processes = scripted.get();
    host.setProcesses(std::move(scripted));
  }
  ScriptedProcesses* processes = nullptr;
};

// The program's name reaches the command line quoted where a command
// interpreter would read it otherwise, and never with a reference
// replaced; `dir` passes its argument as the user wrote it.
TEST(ExternalPrograms, CommandLinesOfListAndDir) {
  ScriptedPrompt prompt;
  prompt.in.shell.programFile = "my $menu;x.vql";
  prompt.run("list");
  prompt.run("dir *.vql");
  prompt.in.shell.programFile = "menu.vql";
  prompt.run("list");
  EXPECT_EQ(prompt.processes->requests(),
            (std::vector<std::string>{"command type 'my $menu;x.vql'", "command dir *.vql",
                                      "command type menu.vql"}));
  EXPECT_EQ(prompt.output(), "");
}

TEST(ExternalPrograms, DosErrorEightIsInsufficientMemory) {
  ScriptedPrompt prompt;
  prompt.processes->queue(ChildEnd::notStarted(true));
  prompt.processes->queue(ChildEnd::exited(126));
  prompt.processes->queue(ChildEnd::exited(1));
  prompt.run("xs one");
  prompt.run("xs two");
  prompt.run("xs three");
  EXPECT_EQ(prompt.output(),
            "Error: Insufficient memory for DOS command\n"
            "Error: Unable to do DOS command - command.com might not be on boot disk\n");
}

// Stands in for a child that reads a file the program has been writing.
class FileReadingChild : public Processes {
 public:
  explicit FileReadingChild(std::string path) : path_(std::move(path)) {}
  ChildEnd runProgram(const std::string&, const std::vector<std::string>&) override { return look(); }
  ChildEnd runCommand(const std::string&) override { return look(); }
  std::vector<std::string> seen;

 private:
  ChildEnd look() {
    std::ifstream file(path_);
    seen.emplace_back(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return ChildEnd::exited(0);
  }
  std::string path_;
};

// A child reads what the program wrote before it started: every writable
// user file is flushed first, for commands, `xcall` and `xchain` alike;
// `xchain` then ends the interpreter with status 0.
TEST(ExternalPrograms, ChildrenFindUserFilesWritten) {
  std::string path = ::testing::TempDir() + "voq_child_reads.txt";
  testing::StatementPrompt prompt;
  auto child = std::make_unique<FileReadingChild>(path);
  FileReadingChild* reader = child.get();
  prompt.host.setProcesses(std::move(child));
  int number = prompt.in.userFiles.open(path.c_str(), "w");
  ASSERT_GE(number, 0);
  FileStream* stream = prompt.in.userFiles.streamOf(number);
  stream->write("one\n");
  prompt.run("xs type file");
  stream->write("two\n");
  prompt.run("xcall /bin/sh");
  stream->write("three\n");
  int status = -1;
  try {
    prompt.run("xchain /bin/sh");
  } catch (const HostExit& exit) {
    status = exit.status;
  }
  EXPECT_EQ(status, 0);
  EXPECT_EQ(reader->seen, (std::vector<std::string>{"one\n", "one\ntwo\n", "one\ntwo\nthree\n"}));
  std::remove(path.c_str());
}

// One second for no value, zero or less; sixty at most.
TEST(ExternalPrograms, PauseWaitsOneToSixtySeconds) {
  const struct {
    const char* statement;
    std::int64_t ms;
  } cases[] = {
      {"pause", 1000},    {"pause 0", 1000},  {"pause -5", 1000},
      {"pause 7", 7000},  {"pause 61", 60000}, {"pause 1000", 60000},
  };
  for (const auto& c : cases) {
    testing::StatementPrompt prompt;
    auto clock = std::make_unique<ScriptedClock>();
    const ScriptedClock* waited = clock.get();
    prompt.host.setClock(std::move(clock));
    prompt.run(c.statement);
    EXPECT_EQ(waited->elapsedMs(), c.ms) << c.statement;
    EXPECT_EQ(prompt.output(), "") << c.statement;
  }
}

TEST(ExternalPrograms, PokeStoresTheLowByteAtSegmentAndOffset) {
  testing::StatementPrompt prompt;
  prompt.run("poke 3 * 65536 + 5, 300");
  prompt.run("poke -1, 7");  // segment FFFF, offset FFFF: wraps at 1 MiB
  EXPECT_EQ(prompt.host.memory().peek(3, 5), 44);
  EXPECT_EQ(prompt.host.memory().peek(0, 0xFFEF), 7);
  EXPECT_EQ(prompt.output(), "");
}

}  // namespace
}  // namespace voq
