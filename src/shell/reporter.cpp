/*
 * Turns every warning and error into console text and an effect on the shared shell state. report
 * takes a line number from the shell state through the ReportSources installed by the interpreter.
 * It prints "Warning" or "Error" with that line and a context line, then hands the severity to
 * applySeverity. That call may return to the prompt, bar the run of a load, or end the process.
 * The other report methods only format a message into a fixed buffer and pass it to report.
 */
#include "shell/reporter.h"

#include <cstdio>

#include "base/limits.h"
#include "base/shared_state.h"
#include "io/console.h"
#include "loader/keyword_table.h"
#include "platform/host.h"

namespace voq {

namespace {

// Formatted messages are built in a buffer of 256 characters; a longer
// message is cut at its end.
constexpr std::size_t kMessageBuffer = kTextSize;

std::string formatted(const char* format, const char* text) {
  char buffer[kMessageBuffer];
  // snprintf cuts a longer message and still ends it with a terminator.
  std::snprintf(buffer, sizeof buffer, format, text);
  return buffer;
}

bool loading(int shellState) {
  return shellState == state::kLoad || shellState == state::kLoadAndRun;
}
bool resolving(int shellState) {
  return shellState == state::kResolveAfterLoad || shellState == state::kResolveAfterLoadAndRun;
}

// The DOS error codes that have messages of their own.
constexpr int kDosInvalidFunction = 1;  // a seek the file cannot take
constexpr int kDosInvalidHandle = 6;

}  // namespace

std::string ReportSources::opcodeName(int opcode) const { return voq::opcodeName(opcode); }

int Reporter::position() const {
  int state = shared_.shellState;
  if (state == state::kRunning) return sources_->programCounter() - 1;
  if (loading(state)) return sources_->codeCount();
  if (resolving(state)) return sources_->resolvingLine();
  return 0;
}

void Reporter::report(std::string_view message, int severity) {
  // A Quiet drops the message and the severity's effect alike, so maxSeverity and the shell state
  // stay as they were.
  if (quiet_ > 0 && severity < severity::kFatal) return;
  Console& console = console_;
  console.typetext(severity <= severity::kWarning ? "Warning" : "Error");
  int line = position();
  if (line != 0 && severity != severity::kLoadErrorNoLine) {
    console.typeline(" (line " + std::to_string(line) + "): " + std::string(message));
    console.typeline(loading(shared_.shellState) ? sources_->sourceLine()
                                              : sources_->codeLineContext(line));
  } else {
    console.typetext(": ");
    console.typeline(message);
  }
  applySeverity(severity);
}

// Only the first matching branch acts. Stop always returns to the prompt. A load error or worse
// during a load or resolve clears canRun, and runStep then refuses to run.
void Reporter::applySeverity(int severity) {
  if (severity > shared_.maxSeverity) shared_.maxSeverity = static_cast<std::int16_t>(severity);
  if (severity >= severity::kLoadError) errorSinceStartUp = true;
  int state = shared_.shellState;
  if (severity == severity::kStop) {
    shared_.shellState = state::kPrompt;
  } else if (severity >= severity::kLoadError && (loading(state) || resolving(state))) {
    shared_.canRun = false;
  } else if (severity == severity::kFatal) {
    host_.exitProcess(1);
  }
}

void Reporter::reportText(const char* format, std::string_view text, int severity) {
  report(formatted(format, std::string(text).c_str()), severity);
}

void Reporter::reportNumber(const char* format, int number, int severity) {
  char buffer[kMessageBuffer];
  // The number is read as a signed 16-bit value, so 65535 prints as -1.
  std::snprintf(buffer, sizeof buffer, format, static_cast<int>(static_cast<std::int16_t>(number)));
  report(buffer, severity);
}

void Reporter::reportBadArgument(std::string_view what, int severity) {
  reportText("Bad or missing argument in %s", what, severity);
}

void Reporter::reportInternal(int number, int severity) {
  reportNumber("VOQ internal error %d", number, severity);
}

void Reporter::reportOutOfMemory(std::string_view routine, std::string_view detail) {
  std::string message = "Out of memory in " + std::string(routine) + std::string(detail) + ".";
  // Keeps the message within the same length limit as formatted messages, leaving room for a
  // terminator.
  if (message.size() > kMessageBuffer - 1) message.resize(kMessageBuffer - 1);
  report(message, severity::kFatal);
}

void Reporter::reportSystemError(int code) {
  if (code == kDosInvalidHandle) {
    report("Bad file specified", severity::kStop);
  } else if (code == kDosInvalidFunction) {
    report("Invalid seek", severity::kStop);
  } else {
    reportNumber("DOS error %d", code, severity::kStop);
  }
}

void Reporter::reportFailedStart(std::string_view what, bool outOfMemory) {
  if (outOfMemory) {
    reportText("Insufficient memory for %s", what, severity::kStop);
  } else if (!what.empty() && what.front() == 'D') {
    report("Unable to do DOS command - command.com might not be on boot disk", severity::kStop);
  } else {
    report("Unsuccessful xcall/xchain", severity::kStop);
  }
}

void Reporter::reportUnexpected(int opcode, int severity) {
  // Followed by a load error that names the closer the open block still needs.
  reportText("Unexpected %s", sources_->opcodeName(opcode), severity);
  reportOpenBlock(sources_->topFlowKind());
}

void Reporter::reportOpenBlock(int kind) {
  const char* closer = nullptr;
  switch (kind) {
    case opcode::kLoop: case opcode::kLoopfor: case opcode::kLoopcount: closer = "endloop"; break;
    case opcode::kIf: case opcode::kElse: closer = "endif"; break;
    case opcode::kNumfunc: case opcode::kStrfunc: closer = "endfunc"; break;
    case opcode::kMenu: case opcode::kOption: closer = "endmenu"; break;
    case opcode::kProc: closer = "endproc"; break;
    // These kinds return before any report, so reportUnexpected then prints only its own message.
    default: return;  // _init, _aftsub and _notyet close nothing
  }
  reportText("Possible missing %s", closer, severity::kLoadError);
}

}  // namespace voq
