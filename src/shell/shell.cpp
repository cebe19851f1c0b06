#include "shell/shell.h"

#include <cctype>
#include <string_view>

#include "loader/line_reader.h"
#include "shell/build_config.h"
#include "shell/interpreter.h"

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
ScreenType screenTypeNamed(std::string_view text) {
  if (startsWithNoCase(text, "ansi")) return kAnsi;
  if (startsWithNoCase(text, "sharp")) return kSharpLcd;
  if (startsWithNoCase(text, "ibm")) return kIbm;
  return kUndecided;
}

bool isBlankOrTab(char ch) { return ch == ' ' || ch == '\t'; }
bool isWhite(char ch) { return ch == ' ' || (ch >= '\t' && ch <= '\r'); }

constexpr const char* kNotice = "Menu programs for the command line. Type bye to leave.";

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

void Shell::startUp(const std::vector<std::string>& words) {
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
  state = state::kPrompt;
  applyOptions(words);
  chooseScreenType();
  console.scrlines = console.scrtype == kSharpLcd ? 8 : 25;
  in_.reporter.canRun = true;
  console.linecount = 0;
  printBanner();
}

void Shell::applyOptions(const std::vector<std::string>& words) {
  for (const std::string& word : words) {
    ScreenType named = word.size() > 1 ? screenTypeNamed(std::string_view(word).substr(1))
                                       : kUndecided;
    if (startsWithNoCase(word, "/trace")) {
      trace = true;
    } else if (word.front() == '/' && named != kUndecided) {
      in_.console.scrtype = named;
    } else if (word.front() != '/' && programFile.empty()) {
      programFile = word.substr(0, kProgramNameLimit);
      state = state::kLoadAndRun;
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
  if (in_.host.memory().peek(0, 0x115) == 'L') {
    console.scrtype = kSharpLcd;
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
  switch (state) {
    case state::kAbort:
      state = state::kPrompt;
      break;
    case state::kPrompt:
      promptStep();
      break;
    default:
      // Loading and running arrive with the loader; until then the shell
      // goes back to its prompt.
      state = state::kPrompt;
      break;
  }
}

bool Shell::readCommandLine() {
  for (;;) {
    in_.host.write("*");
    if (!readLine(in_.host, line_, kLineBuffer)) return false;
    const char* text = line_;
    while (isWhite(*text)) ++text;
    if (*text != '\0') return true;
  }
}

void Shell::promptStep() {
  in_.reporter.maxSeverity = 0;
  in_.console.linecount = 0;
  if (!readCommandLine()) {
    // End of input leaves the interpreter as `bye` does.
    if (in_.host.inputIsTerminal()) in_.host.write("\n");
    in_.host.exitProcess(0);
  }
  // Statements are recognised once the keyword table exists; until then
  // every typed line is unknown.
  in_.reporter.report("Unknown command", severity::kLoadError);
}

}  // namespace voq
