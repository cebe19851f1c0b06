#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "platform/terminal.h"

namespace voq {

volatile std::sig_atomic_t breakFlag = 0;

namespace {

// The terminal's modes as found at start-up. These and the Ctrl-C flag are
// the only process-wide state of the interpreter: a signal handler can reach
// nothing else. They are written once at start-up and by the handlers.
struct TerminalGuard {
  termios saved{};
  volatile sig_atomic_t haveSaved = 0;
  // The key mode while a key read has it on, set again after a suspend.
  termios keyModes{};
  volatile sig_atomic_t inKeyMode = 0;
};
TerminalGuard guard;

void restoreTerminal() {
  if (guard.haveSaved) tcsetattr(STDIN_FILENO, TCSANOW, &guard.saved);
}

// Ctrl-C plays Ctrl-Break: the interpreter notices the flag at its next
// read or poll and leaves through its normal exit path. A second Ctrl-C
// before that leaves at once.
void onInterrupt(int) {
  if (breakFlag) {
    restoreTerminal();
    _exit(130);
  }
  breakFlag = 1;
}

void onTerminate(int signo) {
  restoreTerminal();
  _exit(128 + signo);
}

void installSuspend();

// Ctrl-Z: the shell gets the terminal back in its normal modes while the
// interpreter is stopped, and a key read that was waiting has its key
// mode again once the interpreter continues.
void onSuspend(int) {
  int savedErrno = errno;
  restoreTerminal();
  signal(SIGTSTP, SIG_DFL);
  sigset_t suspend;
  sigemptyset(&suspend);
  sigaddset(&suspend, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &suspend, nullptr);
  raise(SIGTSTP);
  // Continued.
  installSuspend();
  if (guard.inKeyMode) tcsetattr(STDIN_FILENO, TCSANOW, &guard.keyModes);
  errno = savedErrno;
}

void installSuspend() {
  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  action.sa_handler = onSuspend;
  sigaction(SIGTSTP, &action, nullptr);
}

void installSignals() {
  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: a blocked read returns with EINTR
  action.sa_handler = onInterrupt;
  sigaction(SIGINT, &action, nullptr);
  action.sa_handler = onTerminate;
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGHUP, &action, nullptr);
  // A shell without job control starts its children with Ctrl-Z ignored.
  struct sigaction previous {};
  if (sigaction(SIGTSTP, nullptr, &previous) == 0 && previous.sa_handler != SIG_IGN) {
    installSuspend();
  }
}

// Non-canonical, no echo; Enter arrives as CR. Signals stay on so Ctrl-C
// still interrupts. `vmin` 0 makes reads return at once.
void enterKeyMode(int vmin) {
  termios raw = guard.saved;
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  raw.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR);
  raw.c_cc[VMIN] = static_cast<cc_t>(vmin);
  raw.c_cc[VTIME] = 0;
  guard.keyModes = raw;
  guard.inKeyMode = 1;
  tcsetattr(STDIN_FILENO, TCSANOW, &raw);
}

void leaveKeyMode() {
  guard.inKeyMode = 0;
  restoreTerminal();
}

bool readable(int timeoutMs) {
  pollfd fd{STDIN_FILENO, POLLIN, 0};
  return poll(&fd, 1, timeoutMs) > 0;
}

}  // namespace

void pressBreak() { breakFlag = 1; }
void clearBreak() { breakFlag = 0; }

PosixTerminal::PosixTerminal() {
  inputTerminal_ = isatty(STDIN_FILENO) == 1;
  outputTerminal_ = isatty(STDOUT_FILENO) == 1;
  if (inputTerminal_ && tcgetattr(STDIN_FILENO, &guard.saved) == 0) guard.haveSaved = 1;
  installSignals();
}

void PosixTerminal::write(std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
}

long PosixTerminal::read(char* buffer, std::size_t size) {
  ssize_t n = ::read(STDIN_FILENO, buffer, size);
  if (n < 0 && errno == EINTR) return kInterrupted;
  return n > 0 ? static_cast<long>(n) : 0;
}

bool PosixTerminal::unread(std::size_t count) {
  return lseek(STDIN_FILENO, -static_cast<off_t>(count), SEEK_CUR) != -1;
}

int PosixTerminal::readKey() {
  enterKeyMode(1);
  unsigned char key = 0;
  ssize_t n = 0;
  do {
    if (breakFlag) break;
    n = ::read(STDIN_FILENO, &key, 1);
  } while (n < 0 && errno == EINTR);
  leaveKeyMode();
  return n == 1 ? key : kNoKey;
}

bool PosixTerminal::keyWaiting() {
  enterKeyMode(0);
  bool waiting = readable(0);
  leaveKeyMode();
  return waiting;
}

// Echo goes off before the request leaves: a terminal may answer before
// the request's write has even returned, and an echoed reply would show on
// the screen as text. Every byte of the reply that arrives within the wait
// is read here, so none is left for the next line read either.
void PosixTerminal::ask(std::string_view request, char last, int waitMs, std::string& reply) {
  enterKeyMode(0);
  write(request);
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
  while (reply.find(last) == std::string::npos) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now()).count();
    if (left <= 0 || !readable(static_cast<int>(left))) break;
    char ch;
    if (::read(STDIN_FILENO, &ch, 1) != 1) break;
    reply.push_back(ch);
  }
  leaveKeyMode();
}

void PosixTerminal::restore() { restoreTerminal(); }

void PosixTerminal::exit(int status) { _exit(status); }

}  // namespace voq
