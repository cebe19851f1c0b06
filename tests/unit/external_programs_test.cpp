// What the statements that start programs and commands hand to the
// processes service, and `poke` on the emulated memory. The service is
// the scripted one: nothing is started.
#include <gtest/gtest.h>

#include <memory>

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
