// The main program's logic: start-up from the command-line words, the
// banner, and the shell loop that prompts with "*", loads and runs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/limits.h"
#include "base/shared_state.h"
#include "loader/recognizer.h"

namespace voq {

class Interpreter;

class Shell {
 public:
  static constexpr std::size_t kProgramNameLimit = voq::kProgramNameLimit;
  static constexpr std::size_t kCommandTailLimit = 127;
  static constexpr int kLineBuffer = static_cast<int>(kLineBufferSize);

  // The shell loop resets every subsystem at start-up and drives the
  // loader, the engine and recognition from the prompt, so it takes the
  // interpreter as a whole.
  explicit Shell(Interpreter& in) : in_(in) {}

  std::string programFile;
  std::string commandLine;  // the words that are neither options nor the program file
  bool trace = false;

  // Splits the command tail at blanks and tabs, as DOS hands it over.
  static std::vector<std::string> splitTail(const std::vector<std::string>& arguments);

  // Options, screen type, banner. Ends the interpreter with "Too many
  // args." (status 200) when the words do not fit a command tail.
  void startUp(const std::vector<std::string>& words);
  // The shell loop; it ends only through an exit of the interpreter.
  [[noreturn]] void run();
  // One pass of the loop on the current state.
  void step();

 private:
  // `--help` or `--version` as the only word: the usage or the version,
  // and the interpreter ends with status 0 before the banner.
  void answerHelpOrVersion(const std::vector<std::string>& words);
  void applyOptions(const std::vector<std::string>& words);
  void chooseScreenType();
  void printBanner();
  void promptStep();
  // Runs the loaded program: `*init__`, then `*main`.
  void runStep();
  // Reads typed lines until one holds a statement, preprocesses and
  // recognises it; false at end of input.
  bool readCommandLine(StatementRecord& statement);

  Interpreter& in_;
  // One spare byte: a constant's value may reach one past the buffer for
  // a moment before the line is cut to kLineBuffer - 1 characters.
  char line_[kLineBuffer + 1] = {};
};

}  // namespace voq
