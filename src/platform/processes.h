// The processes service: starting a program or a command line and waiting
// for it to end. The host implementation starts real children; the
// scripted one records what would have been started and answers with
// ends given in advance, for tests of the statements that start them.
//
// Before a child starts, the caller has flushed standard output and the
// user files. The child inherits standard input, output and error and the
// environment; while it runs the terminal is in its normal mode and Ctrl-C
// reaches the child alone, and the terminal's mode is put back after it.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace voq {

// How a child ended, or why it never started.
struct ChildEnd {
  enum class Kind { kExited, kSignalled, kNotStarted };
  Kind kind = Kind::kNotStarted;
  // The exit status of a child that exited.
  int exitCode = 0;
  // A child ended by a signal: whether that signal was the interrupt
  // (Ctrl-C), which plays the part of Ctrl-Break.
  bool interrupted = false;
  // A start that failed for lack of memory or processes (DOS error 8).
  bool outOfMemory = false;

  static ChildEnd exited(int code) { return {Kind::kExited, code, false, false}; }
  static ChildEnd signalled(bool byInterrupt) { return {Kind::kSignalled, 0, byInterrupt, false}; }
  static ChildEnd notStarted(bool noMemory) { return {Kind::kNotStarted, 0, false, noMemory}; }
};

// Whether a command line run through the command interpreter failed: the
// interpreter could not be started, or it gave up on the command (126: not
// executable, 127: not found). Any other status is the command's own.
bool commandFailed(const ChildEnd& end);

// Whether `path` names a regular file that may be executed. A '\' is
// taken as '/'.
bool isExecutableFile(const char* path);

// A file name as one word of a command line for the command interpreter,
// with '\' taken as '/': unchanged when it holds only letters, digits and
// "-_./+,:@%=", so the usual names read as typed; otherwise in single
// quotes, so that no character of the name can change what the command
// does.
std::string commandWord(std::string_view name);

class Processes {
 public:
  virtual ~Processes() = default;
  // Starts the program at `path` (not searched for: the caller has found
  // it) with `arguments` after its name, and waits for it to end.
  virtual ChildEnd runProgram(const std::string& path, const std::vector<std::string>& arguments) = 0;
  // Runs one command line through the command interpreter: the program
  // named by COMSPEC when it is set, as `$COMSPEC -c TEXT`; otherwise
  // `/bin/sh -c`, with the DOS words `type` (show files) and `ed` (the
  // editor named by VISUAL, else EDITOR, else the system's `ed`) defined
  // before the text.
  virtual ChildEnd runCommand(const std::string& text) = 0;
};

// Real children of this process.
class PosixProcesses : public Processes {
 public:
  ChildEnd runProgram(const std::string& path, const std::vector<std::string>& arguments) override;
  ChildEnd runCommand(const std::string& text) override;
};

// Starts nothing: every request is recorded as one line, "program PATH
// ARG..." (arguments joined by '|') or "command TEXT", and answered with
// the next queued end, or a normal end with status 0 when none is queued.
class ScriptedProcesses : public Processes {
 public:
  ChildEnd runProgram(const std::string& path, const std::vector<std::string>& arguments) override;
  ChildEnd runCommand(const std::string& text) override;

  void queue(ChildEnd end) { ends_.push_back(end); }
  const std::vector<std::string>& requests() const { return requests_; }

 private:
  ChildEnd next();

  std::deque<ChildEnd> ends_;
  std::vector<std::string> requests_;
};

}  // namespace voq
