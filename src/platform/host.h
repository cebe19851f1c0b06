// The host layer: the keyboard, the console, the BIOS video services, the
// emulated real-mode memory, the data-area budget and the ways out of the
// process, over the host services (terminal, processes, files, clock,
// environment), each of which the real host takes from the system and a
// scripted host for unit tests from a test's script. Nothing outside
// src/platform talks to the operating system; everything goes through here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/clock.h"
#include "platform/environment.h"
#include "platform/memory_budget.h"
#include "platform/processes.h"
#include "platform/real_mode_memory.h"
#include "platform/terminal.h"
#include "platform/virtual_screen.h"

namespace voq {

class FileSystem;

// A source of bytes read one at a time: standard input, a program file.
class ByteSource {
 public:
  static constexpr int kEnd = -1;
  virtual ~ByteSource() = default;
  // The next byte (0..255), or kEnd at the end of input.
  virtual int nextByte() = 0;
  // A source that reads ahead in blocks: the bytes it holds unread (empty
  // when it holds none and none can be read, or it reads no blocks), and
  // taking `count` of them, as many nextByte calls would.
  virtual std::string_view buffered() { return {}; }
  virtual void consume(std::size_t count) { static_cast<void>(count); }
};

// Reads a cursor-position reply ESC [ row ; column R with any number of
// digits, after whatever typeahead came before it.
bool parseCursorReply(std::string_view reply, int& row, int& column);

class Host : public ByteSource {
 public:
  // The real host on standard input and output.
  explicit Host(std::size_t budgetBytes);
  // A scripted host for unit tests: input from `input`, output collected
  // in captured(), neither side a terminal, exits thrown as HostExit (a
  // ScriptedTerminal), and the scripted processes, clock and environment.
  Host(std::size_t budgetBytes, std::string input);
  ~Host() override;
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;

  bool inputIsTerminal() const { return inputTerminal_; }
  bool outputIsTerminal() const { return outputTerminal_; }
  // What a scripted host has written.
  const std::string& captured() const { return script_->output(); }

  // ---- standard output (a text stream; the virtual screen follows it)
  void write(std::string_view text);
  void write(char ch) { write(std::string_view(&ch, 1)); }
  void flush();

  // ---- keyboard
  // Standard input as a byte stream, for the line reader.
  int nextByte() override;
  // Before a child starts: input read ahead and not yet used goes back to
  // standard input where it can (a file), so the child reads on from the
  // point the program reached, as it would have without the read-ahead.
  void returnUnreadInput();
  // Whether a read has met the end of input.
  bool inputEnded() const { return inputEnded_; }
  // One key without echo. Enter arrives as CR (13); at end of input CR.
  int readKey();
  // Input status: is a key waiting? Always false in stream mode.
  bool keyWaiting();
  // Direct console input without wait: the waiting byte, or 0.
  int directConsoleInput();
  // Whether Ctrl-C has been pressed; ends the interpreter when it has.
  // Called by the loops that poll for Ctrl-Break.
  void breakPoll() {
    if (breakPending()) [[unlikely]] endOnBreak();
  }
  // Presses Ctrl-C from elsewhere: safe from a signal handler or another
  // thread (the fuzzing harness ends endless programs this way). A new
  // scripted host starts with no Ctrl-C pending.
  static void requestBreak() { pressBreak(); }
  // Sends the cursor-position request. When standard input and output are
  // both terminals, waits (200 ms at most) for the reply and gives its row
  // and column (1-based); false when no reply can arrive or none came.
  bool cursorRequest(int& row, int& column);
  // Whether a cursor request could be answered at all.
  bool canAskCursor() const { return inputTerminal_ && outputTerminal_; }

  // ---- BIOS video services, on the virtual screen (0-based positions)
  void biosSetCursor(int row, int column);
  void biosReadCursor(int& row, int& column) const;
  void biosWriteRepeated(char ch, int count);
  void biosTeletype(char ch);
  // Teletype writes of `text`: each line feed in it followed by a carriage
  // return, and a line feed and carriage return after it. Shows the same as
  // writing it character by character; to a pipe or file it goes out in
  // one piece.
  void biosTeletypeLine(std::string_view text);
  VirtualScreen& screen() { return screen_; }

  RealModeMemory& memory() { return memory_; }
  // Child programs and commands: real children on the real host; a
  // scripted host records them and starts nothing unless a test installs
  // another service.
  Processes& processes() { return *processes_; }
  void setProcesses(std::unique_ptr<Processes> processes) { processes_ = std::move(processes); }
  MemoryBudget& budget() { return budget_; }
  // The files service: the host's own file system in both kinds of host.
  FileSystem& files() { return *files_; }

  // ---- clock and environment: the system's on the real host; on a
  // scripted host a clock standing at ScriptedClock::kStart and an empty
  // environment unless a test installs others.
  LocalTime now() const { return clock_->now(); }
  Clock& clock() { return *clock_; }
  void setClock(std::unique_ptr<Clock> clock) { clock_ = std::move(clock); }
  // The value of an environment variable, or nullptr when it is not set.
  const char* environment(const char* name) const { return environment_->get(name); }
  void setEnvironment(std::unique_ptr<Environment> environment) {
    environment_ = std::move(environment);
  }

  // ---- leaving
  // Run just before the process ends on any path (flushes user files).
  void setShutdownHook(std::function<void()> hook) { shutdownHook_ = std::move(hook); }
  // Flushes output, runs the shutdown hook, restores the terminal and ends
  // the process with `status`.
  [[noreturn]] void exitProcess(int status);

 private:
  Host(std::size_t budgetBytes, std::unique_ptr<Terminal> terminal);
  bool fillInput();
  void writeOut(std::string_view bytes) {
    pending_.append(bytes);
    if (pending_.size() >= flushAt_) flush();
  }
  void renderCursorMove();
  // Leaves as Ctrl-C asks: status 130, the prompt on a fresh line.
  [[noreturn]] void endOnBreak();

  std::unique_ptr<Terminal> terminal_;
  const ScriptedTerminal* script_ = nullptr;  // the scripted host's terminal
  // The terminal's fixed facts, kept at hand for every write.
  bool inputTerminal_ = false;
  bool outputTerminal_ = false;
  std::size_t flushAt_ = 0;
  std::string input_;
  std::size_t inputPos_ = 0;
  bool inputEnded_ = false;
  std::string pending_;  // output not yet written
  VirtualScreen screen_;
  RealModeMemory memory_;
  MemoryBudget budget_;
  std::unique_ptr<Processes> processes_;
  std::unique_ptr<FileSystem> files_;
  std::unique_ptr<Clock> clock_;
  std::unique_ptr<Environment> environment_;
  std::function<void()> shutdownHook_;
};

}  // namespace voq
