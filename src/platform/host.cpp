#include "platform/host.h"

#include "platform/file_system.h"

#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace voq {

namespace {

// The terminal's modes as found at start-up, and the Ctrl-C flag. These are
// the only process-wide state of the interpreter: a signal handler can reach
// nothing else. They are written once at start-up and by the handlers.
struct TerminalGuard {
  termios saved{};
  volatile sig_atomic_t haveSaved = 0;
  volatile sig_atomic_t breakPressed = 0;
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
  if (guard.breakPressed) {
    restoreTerminal();
    _exit(130);
  }
  guard.breakPressed = 1;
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

Host::Host(std::size_t budgetBytes)
    : budget_(budgetBytes), processes_(std::make_unique<PosixProcesses>()),
      files_(makePosixFileSystem()), clock_(std::make_unique<PosixClock>()),
      environment_(std::make_unique<PosixEnvironment>()) {
  inputTerminal_ = isatty(STDIN_FILENO) == 1;
  outputTerminal_ = isatty(STDOUT_FILENO) == 1;
  if (inputTerminal_ && tcgetattr(STDIN_FILENO, &guard.saved) == 0) guard.haveSaved = 1;
  installSignals();
}

Host::Host(std::size_t budgetBytes, std::string input)
    : scripted_(true), input_(std::move(input)), budget_(budgetBytes),
      processes_(std::make_unique<ScriptedProcesses>()),
      files_(makePosixFileSystem()), clock_(std::make_unique<ScriptedClock>()),
      environment_(std::make_unique<ScriptedEnvironment>()) {
  guard.breakPressed = 0;
}

Host::~Host() {
  if (!scripted_) {
    flush();
    restoreTerminal();
  }
}

// ---------------------------------------------------------------- output

void Host::writeOut(std::string_view bytes) {
  if (scripted_) {
    captured_.append(bytes);
    return;
  }
  pending_.append(bytes);
  if (outputTerminal_ || pending_.size() >= 4096) flush();
}

void Host::write(std::string_view text) {
  screen_.feed(text);
  writeOut(text);
}

void Host::flush() {
  std::size_t done = 0;
  while (done < pending_.size()) {
    ssize_t n = ::write(STDOUT_FILENO, pending_.data() + done, pending_.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;  // write errors on standard output are not reported
    done += static_cast<std::size_t>(n);
  }
  pending_.clear();
}

// -------------------------------------------------------------- keyboard

void Host::requestBreak() { guard.breakPressed = 1; }

void Host::breakPoll() {
  if (!guard.breakPressed) return;
  if (outputTerminal_) writeOut("\n");  // the shell's prompt starts on a fresh line
  exitProcess(130);
}

bool Host::fillInput() {
  if (scripted_) return false;
  flush();
  char chunk[4096];
  for (;;) {
    breakPoll();
    ssize_t n = ::read(STDIN_FILENO, chunk, sizeof chunk);
    if (n > 0) {
      input_.erase(0, inputPos_);
      inputPos_ = 0;
      input_.append(chunk, static_cast<std::size_t>(n));
      return true;
    }
    if (n < 0 && errno == EINTR) continue;
    return false;
  }
}

int Host::nextByte() {
  if (inputPos_ >= input_.size() && !fillInput()) {
    inputEnded_ = true;
    return kEnd;
  }
  return static_cast<unsigned char>(input_[inputPos_++]);
}

int Host::readKey() {
  flush();
  if (inputPos_ < input_.size() || !inputTerminal_) {
    int byte = nextByte();
    if (byte == kEnd || byte == '\n') return '\r';
    return byte;
  }
  enterKeyMode(1);
  unsigned char key = '\r';
  ssize_t n = 0;
  do {
    if (guard.breakPressed) break;
    n = ::read(STDIN_FILENO, &key, 1);
  } while (n < 0 && errno == EINTR);
  leaveKeyMode();
  breakPoll();
  if (n <= 0) key = '\r';
  return key;
}

bool Host::keyWaiting() {
  breakPoll();
  if (!inputTerminal_) return false;
  if (inputPos_ < input_.size()) return true;
  enterKeyMode(0);
  bool waiting = readable(0);
  leaveKeyMode();
  return waiting;
}

int Host::directConsoleInput() {
  if (!inputTerminal_) return 0;
  if (!keyWaiting()) return 0;
  return readKey();
}

bool Host::cursorRequest(int& row, int& column) {
  if (!canAskCursor()) {
    write("\x1b[6n");
    return false;
  }
  // Echo goes off before the request leaves: a terminal may answer before
  // the request's write has even returned, and an echoed reply would show
  // on the screen as text. Every byte of the reply that arrives within the
  // wait is read here, so none is left for the next line read either.
  flush();
  enterKeyMode(0);
  write("\x1b[6n");
  flush();
  // Collect the reply ESC [ row ; column R, with any number of digits.
  std::string reply;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
  while (reply.find('R') == std::string::npos) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now()).count();
    if (left <= 0 || !readable(static_cast<int>(left))) break;
    char ch;
    if (::read(STDIN_FILENO, &ch, 1) != 1) break;
    reply.push_back(ch);
  }
  leaveKeyMode();
  return parseCursorReply(reply, row, column);
}

bool parseCursorReply(std::string_view reply, int& row, int& column) {
  std::size_t esc = reply.rfind("\x1b[");
  if (esc == std::string_view::npos) return false;
  int values[2] = {0, 0};
  int field = 0;
  for (std::size_t i = esc + 2; i < reply.size(); ++i) {
    char ch = reply[i];
    if (ch >= '0' && ch <= '9') {
      values[field] = values[field] * 10 + (ch - '0');
      if (values[field] > 9999) values[field] = 9999;
    } else if (ch == ';' && field == 0) {
      field = 1;
    } else if (ch == 'R' && field == 1) {
      row = values[0];
      column = values[1];
      return true;
    } else {
      break;
    }
  }
  return false;
}

// ------------------------------------------------------- BIOS video

// On a terminal the screen is shown as the model has it; on a pipe only
// teletype text and line feeds are written, so the transcript stays clean.
void Host::renderCursorMove() {
  if (!outputTerminal_) return;
  writeOut("\x1b[" + std::to_string(screen_.row() + 1) + ";" +
           std::to_string(screen_.column() + 1) + "H");
}

void Host::biosSetCursor(int row, int column) {
  screen_.setCursor(row, column);
  renderCursorMove();
}

void Host::biosReadCursor(int& row, int& column) const {
  row = screen_.row();
  column = screen_.column();
}

void Host::biosWriteRepeated(char ch, int count) {
  screen_.writeRepeated(ch, count);
  if (!outputTerminal_ || count <= 0) return;
  int room = VirtualScreen::kRows * VirtualScreen::kColumns -
             (screen_.row() * VirtualScreen::kColumns + screen_.column());
  int n = count < room ? count : room;
  // Written row by row so the terminal never wraps or scrolls on its own.
  int row = screen_.row();
  int column = screen_.column();
  while (n > 0) {
    int part = VirtualScreen::kColumns - column;
    if (part > n) part = n;
    writeOut("\x1b[" + std::to_string(row + 1) + ";" + std::to_string(column + 1) + "H");
    writeOut(std::string(static_cast<std::size_t>(part), ch));
    n -= part;
    ++row;
    column = 0;
  }
  renderCursorMove();
}

void Host::biosTeletype(char ch) {
  screen_.teletype(ch);
  if (!outputTerminal_) {
    if (ch == '\n') {
      writeOut("\n");
    } else if (ch != '\r') {
      writeOut(std::string_view(&ch, 1));
    }
    return;
  }
  switch (ch) {
    case '\n':
      writeOut("\x1b" "D");  // index: down one line in the same column, scrolling
      return;
    case '\r':
    case '\b':
    case '\a':
      writeOut(std::string_view(&ch, 1));
      return;
    default:
      writeOut(std::string_view(&ch, 1));
      // After the last column the model has wrapped; the terminal holds the
      // wrap back, so return and index it to where the model's cursor is.
      if (screen_.column() == 0) writeOut("\r\x1b" "D");
  }
}

void Host::biosTeletypeLine(std::string_view text) {
  bool plain = !outputTerminal_ && text.find('\r') == std::string_view::npos;
  if (!plain) {
    for (char ch : text) {
      biosTeletype(ch);
      if (ch == '\n') biosTeletype('\r');
    }
    biosTeletype('\n');
    biosTeletype('\r');
    return;
  }
  // A pipe or file gets the text as it is: only carriage returns, of
  // which this line has none but its own, are left out.
  for (char ch : text) {
    screen_.teletype(ch);
    if (ch == '\n') screen_.teletype('\r');
  }
  screen_.teletype('\n');
  screen_.teletype('\r');
  writeOut(text);
  writeOut("\n");
}

// --------------------------------------------------------------- leaving

void Host::exitProcess(int status) {
  if (shutdownHook_) {
    auto hook = std::move(shutdownHook_);
    shutdownHook_ = nullptr;
    hook();
  }
  if (scripted_) throw HostExit{status};
  flush();
  restoreTerminal();
  _exit(status);
}

}  // namespace voq
