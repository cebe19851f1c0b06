/*
 * Checks how startUp reads its command words: options such as /trace and the screen types, then
 * the program name, then the command-line tail. The screen type comes from options first, then
 * from the SCREENTYPE variable, then from a mark in the host's memory. Each StartCase lists the
 * words, the optional environment value and every expected result. Further tests cover cutting the
 * program name, splitting the tail and exiting when the tail is too long.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_budget.h"
#include "platform/host.h"
#include "shell/interpreter.h"

namespace voq {
namespace {

struct StartCase {
  std::vector<std::string> words;
  const char* screentypeEnv;  // nullptr: not set
  // The screen type startUp must choose; the line count follows from it.
  ScreenType type;
  bool trace;
  const char* program;
  // The words after the program name that were not taken as options, joined by single blanks.
  const char* commandLine;
};

TEST(StartUp, OptionsScreenTypeAndCommandLine) {
  // The cases show that options are matched case-insensitively by prefix, that the last screen
  // option wins, that options beat the environment, and that an unknown option is passed on in the
  // tail.
  const StartCase cases[] = {
      {{}, nullptr, kIbm, false, "", ""},
      {{"prog", "/trace"}, nullptr, kIbm, true, "prog", ""},
      {{"/TRACE", "prog"}, nullptr, kIbm, true, "prog", ""},
      {{"/tracer", "prog"}, nullptr, kIbm, true, "prog", ""},
      {{"prog", "one", "two", "/x"}, nullptr, kIbm, false, "prog", "one two /x"},
      {{"/IBMPC"}, "ansi", kIbm, false, "", ""},
      {{"/vga", "p"}, nullptr, kIbm, false, "p", "/vga"},
      {{"/ansi", "/sharp"}, nullptr, kSharpLcd, false, "", ""},
      {{"/Sharp", "/ANSI.sys"}, nullptr, kAnsi, false, "", ""},
      {{"a", "b", "c"}, "Sharp", kSharpLcd, false, "a", "b c"},
      {{"/ibm"}, "Sharp", kIbm, false, "", ""},
      {{}, "ANSI-ish", kAnsi, false, "", ""},
      {{}, "vt100", kIbm, false, "", ""},  // no match: the probe decides
      {{"ansi"}, nullptr, kIbm, false, "ansi", ""},
      // A slash word holding a second '/' is a path, never an option.
      {{"/home/ann/menu.vql", "/trace", "/a/b"}, nullptr, kIbm, true, "/home/ann/menu.vql", "/a/b"},
      {{"/ansi/x", "/ibm/"}, nullptr, kIbm, false, "/ansi/x", "/ibm/"},
  };
  for (const StartCase& c : cases) {
    Host host(kTestBudget, "");
    // The environment is replaced only when the case sets a value, so the other cases run without
    // SCREENTYPE.
    if (c.screentypeEnv) {
      host.setEnvironment(std::make_unique<ScriptedEnvironment>(
          ScriptedEnvironment::Variables{{"SCREENTYPE", c.screentypeEnv}}));
    }
    Interpreter in(host);
    in.shell.startUp(c.words);
    std::string label = c.words.empty() ? "(none)" : c.words[0];
    EXPECT_EQ(in.console.scrtype, c.type) << label;
    // The Sharp LCD has 8 lines; every other type has 25.
    EXPECT_EQ(in.console.scrlines, c.type == kSharpLcd ? 8 : 25) << label;
    EXPECT_EQ(in.shell.trace, c.trace) << label;
    EXPECT_EQ(in.shell.programFile, c.program) << label;
    EXPECT_EQ(in.shell.commandLine, c.commandLine) << label;
    // The starting state depends only on whether a program name was given.
    EXPECT_EQ(in.shared.shellState, *c.program ? 154 : 152) << label;
  }
}

TEST(StartUp, TheSharpPortableIsKnownByItsMarkInLowMemory) {
  Host host(kTestBudget, "");
  // A byte placed in the host's simulated low memory is enough to select the Sharp type, with no
  // option and no environment.
  host.memory().poke(0, 0x115, 'L');
  Interpreter in(host);
  in.shell.startUp({});
  EXPECT_EQ(in.console.scrtype, kSharpLcd);
}

TEST(StartUp, ProgramNameIsCutTo64Characters) {
  Host host(kTestBudget, "");
  Interpreter in(host);
  in.shell.startUp({std::string(70, 'p')});
  EXPECT_EQ(in.shell.programFile, std::string(64, 'p'));
}

TEST(StartUp, CommandTailIsSplitAtBlanksAndTabsOnly) {
  // Only blanks and tabs split words: quotes do not group, and empty pieces are dropped.
  EXPECT_EQ(Shell::splitTail({"a b", "\"c\td\"", "", "  e  "}),
            (std::vector<std::string>{"a", "b", "\"c", "d\"", "e"}));
}

TEST(StartUp, TooManyArgsEndsWithStatus200) {
  Host host(kTestBudget, "");
  Interpreter in(host);
  // Joined with blanks the tail is too long, so startUp prints the message and exits with status
  // 200.
  std::vector<std::string> words(43, "ab");  // 43 x 3 = 129 characters of tail
  try {
    in.shell.startUp(words);
    FAIL() << "no exit";
  } catch (const HostExit& exit) {
    EXPECT_EQ(exit.status, 200);
  }
  EXPECT_EQ(host.captured(), "Too many args.\n");
}

}  // namespace
}  // namespace voq
