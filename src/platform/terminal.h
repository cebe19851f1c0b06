// The terminal service: the bytes of standard input and output, keys read
// one at a time without echo, a request answered by the terminal, and the
// way out of the process. The host keeps the buffers and the screen model
// on top of it. The host implementation works on the process's own
// standard input and output; the scripted one reads a text given in
// advance, collects what is written, and throws HostExit where the process
// would end.
#pragma once

#include <csignal>
#include <cstddef>
#include <string>
#include <string_view>

namespace voq {

// Thrown by a scripted terminal (unit tests) where the real one would end
// the process, so a test can see the exit status.
struct HostExit {
  int status;
};

// Ctrl-C, which plays Ctrl-Break: one flag for the whole process, pressed
// by the interrupt signal or by pressBreak (safe from a signal handler or
// another thread), noticed by the host at its next read or poll. The flag
// is read inline: every code line polls it.
extern volatile std::sig_atomic_t breakFlag;
inline bool breakPending() { return breakFlag != 0; }
void pressBreak();
void clearBreak();

class Terminal {
 public:
  // read() was cut short by a signal; no byte was read.
  static constexpr long kInterrupted = -1;
  // readKey() got no key: end of input, or Ctrl-C came first.
  static constexpr int kNoKey = -1;

  virtual ~Terminal() = default;

  // Whether standard input and output are terminals; fixed for the life
  // of the process.
  virtual bool inputIsTerminal() const = 0;
  virtual bool outputIsTerminal() const = 0;
  // How many bytes of output the host may collect before it writes them:
  // 0 writes every piece at once.
  virtual std::size_t outputBuffer() const = 0;

  // Writes all of `bytes` (write errors on standard output are not
  // reported).
  virtual void write(std::string_view bytes) = 0;
  // Reads what standard input has, up to `size` bytes, waiting for at
  // least one: the count, 0 at the end of input, or kInterrupted.
  virtual long read(char* buffer, std::size_t size) = 0;
  // Moves standard input back by `count` bytes already read, so that the
  // next reader (a child) gets them; false where input cannot be moved
  // back (a pipe, a terminal).
  virtual bool unread(std::size_t count) {
    static_cast<void>(count);
    return false;
  }

  // Only when standard input is a terminal:
  // One key without echo, waiting for it; Enter arrives as CR (13).
  virtual int readKey() = 0;
  // Whether a key is waiting to be read.
  virtual bool keyWaiting() = 0;
  // Sends `request` with echo off and collects the reply in `reply` until
  // `last` arrives or `waitMs` milliseconds have passed.
  virtual void ask(std::string_view request, char last, int waitMs, std::string& reply) = 0;

  // Puts the terminal back in the modes it had at start-up.
  virtual void restore() = 0;
  // Ends the process with `status`; output is already written.
  [[noreturn]] virtual void exit(int status) = 0;
};

// The process's standard input and output. Building one saves the
// terminal's modes and installs the handlers of Ctrl-C, Ctrl-Z and the
// ending signals, which put the modes back.
class PosixTerminal : public Terminal {
 public:
  PosixTerminal();
  bool inputIsTerminal() const override { return inputTerminal_; }
  bool outputIsTerminal() const override { return outputTerminal_; }
  // A terminal shows each piece at once; a pipe or file gets it in
  // blocks.
  std::size_t outputBuffer() const override { return outputTerminal_ ? 0 : 4096; }
  void write(std::string_view bytes) override;
  long read(char* buffer, std::size_t size) override;
  bool unread(std::size_t count) override;
  int readKey() override;
  bool keyWaiting() override;
  void ask(std::string_view request, char last, int waitMs, std::string& reply) override;
  void restore() override;
  [[noreturn]] void exit(int status) override;

 private:
  bool inputTerminal_ = false;
  bool outputTerminal_ = false;
};

// Input from a text given in advance, output collected in output(),
// neither side a terminal. Building one clears a pending Ctrl-C.
class ScriptedTerminal : public Terminal {
 public:
  explicit ScriptedTerminal(std::string input);
  const std::string& output() const { return output_; }

  bool inputIsTerminal() const override { return false; }
  bool outputIsTerminal() const override { return false; }
  std::size_t outputBuffer() const override { return 0; }
  void write(std::string_view bytes) override { output_.append(bytes); }
  long read(char* buffer, std::size_t size) override;
  int readKey() override { return kNoKey; }
  bool keyWaiting() override { return false; }
  void ask(std::string_view, char, int, std::string&) override {}
  void restore() override {}
  [[noreturn]] void exit(int status) override { throw HostExit{status}; }

 private:
  std::string input_;
  std::size_t inputPos_ = 0;
  std::string output_;
};

}  // namespace voq
