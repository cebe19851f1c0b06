#include "shell/shell.h"

#include <cctype>
#include <string_view>

#include "base/limits.h"
#include "loader/line_reader.h"
#include "shell/build_config.h"
#include "shell/interpreter.h"
#include "vars/char_class.h"

namespace voq {

namespace {

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  }
  return true;
}

// "ansi", "sharp" or "ibm" at the start of `text`, tested in that order.
// The small build has no IBM screen: "ibm" names nothing there.
ScreenType screenTypeNamed(std::string_view text) {
  if (startsWithNoCase(text, "ansi")) return kAnsi;
  if (startsWithNoCase(text, "sharp")) return kSharpLcd;
  if (!build::kSmall && startsWithNoCase(text, "ibm")) return kIbm;
  return kUndecided;
}

bool isBlankOrTab(char ch) { return ch == ' ' || ch == '\t'; }

// A word that begins with '/' is an option, unless it holds a second '/':
// then it is a path to a program file (/home/ann/menu.vql).
bool isOptionWord(const std::string& word) {
  return word.front() == '/' && word.find('/', 1) == std::string::npos;
}

constexpr const char* kNotice = "Menu programs for the command line. Type bye to leave.";

constexpr const char* kUsage =
    build::kSmall
        ? "Usage: voq-small [program] [/ansi | /sharp] [words...]\n"
          "Loads and runs the program (tried as given, then with .vqs, then .voq,\n"
          "here and along PATH), then shows the * prompt for typed statements.\n"
        : "Usage: voq-large [program] [/trace] [/ansi | /sharp | /ibm] [words...]\n"
          "Loads and runs the program (tried as given, then with .vql, then .voq,\n"
          "here and along PATH), then shows the * prompt for typed statements.\n";
constexpr const char* kUsageEnd =
    "Other words reach the program as $cmdline. At the end of input VOQ leaves\n"
    "with status 1 if an error was reported, else 0; bye N leaves with N.\n";

}  // namespace

std::vector<std::string> Shell::splitTail(const std::vector<std::string>& arguments) {
  std::vector<std::string> words;
  for (const std::string& argument : arguments) {
    std::size_t i = 0;
    while (i < argument.size()) {
      while (i < argument.size() && isBlankOrTab(argument[i])) ++i;
      std::size_t start = i;
      while (i < argument.size() && !isBlankOrTab(argument[i])) ++i;
      if (i > start) words.push_back(argument.substr(start, i - start));
    }
  }
  return words;
}

void Shell::answerHelpOrVersion(const std::vector<std::string>& words) {
  if (words.size() != 1) return;
  if (words[0] == "--help") {
    in_.host.write(kUsage);
    in_.host.write(kUsageEnd);
  } else if (words[0] == "--version") {
    in_.host.write(std::string("VOQ ") + build::kVersion + "\n");
  } else {
    return;
  }
  in_.host.exitProcess(0);
}

void Shell::startUp(const std::vector<std::string>& words) {
  answerHelpOrVersion(words);
  // A DOS command tail holds 127 characters: each word with its blank.
  std::size_t tail = 0;
  for (const std::string& word : words) tail += word.size() + 1;
  if (tail > kCommandTailLimit) {
    in_.host.write("Too many args.\n");
    in_.host.exitProcess(200);
  }

  Console& console = in_.console;
  console.scrtype = kUndecided;
  trace = false;
  programFile.clear();
  commandLine.clear();
  in_.shared.shellState = state::kPrompt;
  applyOptions(words);
  chooseScreenType();
  console.scrlines = console.scrtype == kSharpLcd ? 8 : kScreenLines;
  in_.shared.canRun = true;
  in_.shared.linecount = 0;
  in_.scanner.lxclear();
  in_.vars.createPredefined();
  in_.code.registerBuiltins();
  in_.flow.fcclear();
  in_.code.initialise();
  printBanner();
}

void Shell::applyOptions(const std::vector<std::string>& words) {
  for (const std::string& word : words) {
    ScreenType named = word.size() > 1 ? screenTypeNamed(std::string_view(word).substr(1))
                                       : kUndecided;
    bool option = isOptionWord(word);
    if (option && !build::kSmall && startsWithNoCase(word, "/trace")) {
      trace = true;
    } else if (option && named != kUndecided) {
      in_.console.scrtype = named;
    } else if (!option && programFile.empty()) {
      programFile = word.substr(0, kProgramNameLimit);
      in_.shared.shellState = state::kLoadAndRun;
    } else {
      if (!commandLine.empty()) commandLine += ' ';
      commandLine += word;
    }
  }
}

void Shell::chooseScreenType() {
  Console& console = in_.console;
  if (console.scrtype == kUndecided) {
    if (const char* value = in_.host.environment("SCREENTYPE")) {
      console.scrtype = screenTypeNamed(value);
    }
  }
  if (console.scrtype != kUndecided) return;
  // The Sharp portable leaves an 'L' in the interrupt vector table.
  // The small build asks no terminal: it always writes escape sequences.
  if (in_.host.memory().peek(0, 0x115) == 'L') {
    console.scrtype = kSharpLcd;
  } else if (build::kSmall) {
    console.scrtype = kAnsi;
  } else {
    console.scrtype = console.ansiprobe() ? kAnsi : kIbm;
  }
}

void Shell::printBanner() {
  Console& console = in_.console;
  console.typetext("VOQ - Version ");
  console.typetext(build::kVersion);
  if (build::kSmall) {
    console.typetext(" 11/05/88");
    console.typeline(std::string(" - ") + kNotice);
  } else {
    console.typeline(" 11/05/88");
    console.typeline(kNotice);
  }
}

void Shell::run() {
  for (;;) step();
}

void Shell::step() {
  switch (in_.shared.shellState) {
    case state::kAbort:
      in_.shared.shellState = state::kPrompt;
      break;
    case state::kPrompt:
      promptStep();
      break;
    case state::kLoad:
      in_.loader.loadProgram();
      in_.shared.shellState = state::kPrompt;
      promptStep();
      break;
    case state::kLoadAndRun:
      in_.loader.loadProgram();
      runStep();
      break;
    case state::kRun:
      runStep();
      break;
    default:
      // No other state lasts beyond a load or a run: the prompt comes back
      // rather than the loop spinning.
      in_.shared.shellState = state::kPrompt;
      break;
  }
}

void Shell::runStep() {
  in_.shared.shellState = state::kPrompt;
  Reporter& reporter = in_.reporter;
  if (!in_.shared.canRun) {
    reporter.report("Unable to run with the errors described", severity::kStop);
    return;
  }
  in_.shared.maxSeverity = 0;
  in_.shared.linecount = 0;
  // The previous run's variables go; the predefined ones stay.
  in_.symbols.sypop('v', level::kPrompt);
  int initLine = in_.symbols.sylabelline("*init__");
  int mainLine = in_.symbols.sylabelline("*main");
  if (initLine == 0 && mainLine == 0) {
    reporter.report("No main procedure", severity::kStop);
    return;
  }
  in_.engine.runEntryPoint(initLine);
  // `*main` runs unless `*init__` stopped with an error or changed the
  // state itself (a `load`, `run` or `edit` inside it).
  if (in_.shared.maxSeverity < severity::kStop && in_.shared.shellState == state::kPrompt) {
    in_.engine.runEntryPoint(mainLine);
  }
}

bool Shell::readCommandLine(StatementRecord& statement) {
  for (;;) {
    in_.host.write("*");
    if (!readLine(in_.host, line_, kLineBuffer)) return false;
    char* text = line_;
    while (isWhite(*text)) ++text;
    in_.preprocessor.preprocess(text, static_cast<std::size_t>(line_ + kLineBuffer - text));
    while (isWhite(*text)) ++text;
    if (*text == '\0') continue;
    // Recognition sees the line from its first character, leading white
    // space included.
    statement = in_.recognizer.recognise(line_);
    if (statement.opcode == opcode::kUnknown) in_.recognizer.implicitCall(statement);
    return true;
  }
}

void Shell::promptStep() {
  in_.shared.maxSeverity = 0;
  in_.shared.linecount = 0;
  in_.shared.callDepth = -1;
  StatementRecord statement;
  if (!readCommandLine(statement)) {
    // End of input leaves the interpreter as `bye` does, with a status
    // that tells a script whether anything went wrong.
    if (in_.host.inputIsTerminal()) in_.host.write("\n");
    in_.host.exitProcess(in_.reporter.errorSinceStartUp ? 1 : 0);
  }
  if (promptMayRun(statement.opcode)) {
    in_.engine.dispatch(statement);
  } else if (statement.opcode != opcode::kUnknown) {
    // Block statements and the statements that only a program may hold.
    // An unknown word has been reported by the implicit call.
    in_.reporter.report("Invalid command", severity::kStop);
  }
}

}  // namespace voq
