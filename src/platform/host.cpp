#include "platform/host.h"

#include "platform/file_system.h"

#include <cstdlib>
#include <string>

namespace voq {

Host::Host(std::size_t budgetBytes, std::unique_ptr<Terminal> terminal)
    : terminal_(std::move(terminal)), inputTerminal_(terminal_->inputIsTerminal()),
      outputTerminal_(terminal_->outputIsTerminal()), flushAt_(terminal_->outputBuffer()),
      budget_(budgetBytes), files_(makePosixFileSystem()) {}

Host::Host(std::size_t budgetBytes) : Host(budgetBytes, std::make_unique<PosixTerminal>()) {
  processes_ = std::make_unique<PosixProcesses>();
  clock_ = std::make_unique<PosixClock>();
  environment_ = std::make_unique<PosixEnvironment>();
}

Host::Host(std::size_t budgetBytes, std::string input)
    : Host(budgetBytes, std::make_unique<ScriptedTerminal>(std::move(input))) {
  script_ = static_cast<const ScriptedTerminal*>(terminal_.get());
  processes_ = std::make_unique<ScriptedProcesses>();
  clock_ = std::make_unique<ScriptedClock>();
  environment_ = std::make_unique<ScriptedEnvironment>();
}

Host::~Host() {
  flush();
  terminal_->restore();
}

// ---------------------------------------------------------------- output

void Host::write(std::string_view text) {
  screen_.feed(text);
  writeOut(text);
}

void Host::flush() {
  if (pending_.empty()) return;
  terminal_->write(pending_);
  pending_.clear();
}

// -------------------------------------------------------------- keyboard

void Host::endOnBreak() {
  if (outputTerminal_) writeOut("\n");  // the shell's prompt starts on a fresh line
  exitProcess(130);
}

bool Host::fillInput() {
  flush();
  char chunk[4096];
  for (;;) {
    breakPoll();
    long n = terminal_->read(chunk, sizeof chunk);
    if (n > 0) {
      input_.erase(0, inputPos_);
      inputPos_ = 0;
      input_.append(chunk, static_cast<std::size_t>(n));
      return true;
    }
    if (n != Terminal::kInterrupted) return false;
  }
}

void Host::returnUnreadInput() {
  std::size_t unused = input_.size() - inputPos_;
  if (unused == 0 || !terminal_->unread(unused)) return;
  input_.clear();
  inputPos_ = 0;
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
  int key = terminal_->readKey();
  breakPoll();
  return key == Terminal::kNoKey ? '\r' : key;
}

bool Host::keyWaiting() {
  breakPoll();
  if (!inputTerminal_) return false;
  if (inputPos_ < input_.size()) return true;
  return terminal_->keyWaiting();
}

int Host::directConsoleInput() {
  if (!inputTerminal_) return 0;
  if (!keyWaiting()) return 0;
  return readKey();
}

bool Host::cursorRequest(int& row, int& column) {
  constexpr std::string_view kRequest = "\x1b[6n";
  if (!canAskCursor()) {
    write(kRequest);
    return false;
  }
  flush();
  screen_.feed(kRequest);
  // The reply is ESC [ row ; column R, with any number of digits.
  std::string reply;
  terminal_->ask(kRequest, 'R', 200, reply);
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
  flush();
  terminal_->restore();
  terminal_->exit(status);
  std::abort();  // a terminal's exit never returns
}

}  // namespace voq
