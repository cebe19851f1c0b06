#include "io/external_programs.h"

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "base/limits.h"
#include "io/path_search.h"
#include "platform/processes.h"
#include "shell/build_config.h"
#include "shell/interpreter.h"
#include "vars/char_class.h"
#include "vars/text_ops.h"

namespace voq {

namespace {

// What the command interpreter's tail holds of a command line.
constexpr std::size_t kCommandCut = 123;
// A program's tail is a blank and the arguments: 127 characters at most.
constexpr std::size_t kArgumentsCut = Shell::kCommandTailLimit - 1;
constexpr std::size_t kDirArgument = 64;

constexpr const char* kProgramStart = "xcall/xchain";
constexpr const char* kDosCommand = "DOS command";

// What every child finds: the user files written out and standard output
// up to date, so that it reads what the program wrote and its own output
// comes after the program's, and standard input where the program stopped
// reading it.
void beforeChild(Interpreter& in) {
  in.userFiles.flushAll();
  in.host.flush();
  in.host.returnUnreadInput();
}

// `#result` after a program ran: the exit code in the low byte, how it
// ended in the high byte (0 normally, 1 by Ctrl-C, 2 by another signal).
std::int32_t resultOf(const ChildEnd& end) {
  if (end.kind == ChildEnd::Kind::kSignalled) return end.interrupted ? 0x100 : 0x200;
  return end.exitCode & 0xFF;
}

// The name alone must be a program the host can start; the names with
// ".com" or ".exe" (and a name holding its own '.') need only exist.
FileStatus programStatus(const char* path) {
  const char* last = path;
  for (const char* at = path; *at != '\0'; ++at) {
    if (*at == '/' || *at == '\\') last = at + 1;
  }
  if (std::strchr(last, '.') == nullptr && !isExecutableFile(path)) return FileStatus::kMissing;
  return fileStatus(path);
}

// The small build hands DOS every byte it can before `xchain` starts its
// program: the loaded program and every symbol go. The names the prompt
// needs (the predefined variables, the built-in functions) come back at
// once, so a failed start leaves a working prompt with nothing loaded.
void discardProgram(Interpreter& in) {
  in.symbols.sypop('a', level::kBelowAll);
  in.code.reset();
  in.shell.programFile.clear();
  in.vars.createPredefined();
  in.code.registerBuiltins();
}

void startProgram(Interpreter& in, bool chain) {
  TextBuffer text;
  in.scanner.lxskip();
  in.scanner.resttext(text, kTextSize);
  in.strings.strrender(text, kTextSize);

  // The name runs to the first blank; the arguments follow it.
  char name[kPathLimit + 1];
  char* blank = std::strchr(text, ' ');
  std::size_t nameLength = blank != nullptr ? static_cast<std::size_t>(blank - text) : std::strlen(text);
  strcopy(name, text, nameLength < kPathLimit ? nameLength : kPathLimit);
  std::string arguments;
  if (blank != nullptr) {
    const char* rest = blank;
    while (isWhite(*rest)) ++rest;
    arguments = std::string_view(rest).substr(0, kArgumentsCut);
  }

  char found[kPathLimit + 1] = "";
  if (name[0] == '\0' || pathsearch(in.vars, in.strings, name, 2, "", ".com", ".exe",
                                    PathAccess::kReadable, found, programStatus) == pathresult::kNotFound) {
    in.reporter.reportBadArgument("xcall/xchain (file not found)", severity::kStop);
    return;
  }

  if (build::kSmall && chain) discardProgram(in);
  beforeChild(in);
  ChildEnd end = in.host.processes().runProgram(found, Shell::splitTail({arguments}));
  if (end.kind == ChildEnd::Kind::kNotStarted) {
    in.reporter.reportFailedStart(kProgramStart, end.outOfMemory);
    in.vars.setnum("#result", -1);
    return;
  }
  if (chain) in.host.exitProcess(0);
  in.vars.setnum("#result", resultOf(end));
}

}  // namespace

void dosCommand(Interpreter& in, const char* command) {
  TextBuffer text;
  strcopy(text, command, kTextSize);
  in.strings.strrender(text, kTextSize);
  beforeChild(in);
  std::string line(std::string_view(text).substr(0, kCommandCut));
  ChildEnd end = in.host.processes().runCommand(line);
  if (commandFailed(end)) in.reporter.reportFailedStart(kDosCommand, end.outOfMemory);
}

void xchainStatement(Interpreter& in, Opcode, std::uint16_t) { startProgram(in, true); }

void xcallStatement(Interpreter& in, Opcode, std::uint16_t) { startProgram(in, false); }

void xsStatement(Interpreter& in, Opcode, std::uint16_t) {
  TextBuffer text;
  in.scanner.resttext(text, kTextSize);
  dosCommand(in, text);
}

// "dir " and the argument: on this host, whatever `dir` the command
// interpreter finds.
void dirStatement(Interpreter& in, Opcode, std::uint16_t) {
  TextBuffer text = "dir ";
  char argument[kDirArgument + 1];
  in.scanner.resttext(argument, kDirArgument);
  strappend(text, argument, kTextSize);
  dosCommand(in, text);
}

// Shows the loaded program file with the DOS word `type`. The name is
// quoted for the command interpreter when it needs to be, and escaped so
// that no reference in it is replaced.
void listStatement(Interpreter& in, Opcode, std::uint16_t) {
  const std::string& program = in.shell.programFile;
  if (program.empty()) {
    in.console.typeline("No program has been loaded.");
    return;
  }
  TextBuffer text;
  strcopy(text, ("type " + commandWord(program)).c_str(), kTextSize);
  in.strings.strescape(text, kTextSize);
  dosCommand(in, text);
}

// `pause` [seconds]: 1 to 60 seconds, 1 when no value is given. The wait
// polls the keyboard status, which lets Ctrl-C end the interpreter; keys
// stay for whoever reads them next.
void pauseStatement(Interpreter& in, Opcode, std::uint16_t) {
  std::int32_t seconds = 1;
  if (!in.evaluator.numexp(seconds, 0)) seconds = 1;
  std::int64_t hundredths = static_cast<std::int64_t>(seconds) * 100;
  if (hundredths < 100) hundredths = 100;
  if (hundredths > 6000) hundredths = 6000;

  in.host.flush();
  Clock& clock = in.host.clock();
  std::int64_t end = clock.elapsedMs() + hundredths * 10;
  for (;;) {
    in.host.keyWaiting();
    std::int64_t left = end - clock.elapsedMs();
    if (left <= 0) break;
    clock.sleep(left < 50 ? left : 50);
  }
  in.scanner.lxend();
}

// `poke` address, value: the low byte of the value at segment (high 16
// bits of the address) : offset (low 16 bits) of the emulated memory.
void pokeStatement(Interpreter& in, Opcode, std::uint16_t) {
  std::int32_t address = 0;
  std::int32_t value = 0;
  // A missing or bad part is one report, whatever the part was.
  if (!in.evaluator.numexp(address, 0) || !in.scanner.lxaccept(token::kComma) ||
      !in.evaluator.numexp(value, 0)) {
    in.reporter.reportBadArgument("poke", severity::kStop);
    return;
  }
  auto linear = static_cast<std::uint32_t>(address);
  in.host.memory().poke(static_cast<std::uint16_t>(linear >> 16), static_cast<std::uint16_t>(linear & 0xFFFF),
                        static_cast<std::uint8_t>(value & 0xFF));
  in.scanner.lxend();
}

}  // namespace voq
