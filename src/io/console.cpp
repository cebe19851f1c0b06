#include "io/console.h"

#include <string>

#include "base/limits.h"
#include "base/shared_state.h"
#include "platform/host.h"

namespace voq {

namespace {
constexpr std::string_view kContinue = "Press ENTER to continue";
}  // namespace

Console::Console(Host& host, SharedState& shared)
    : pagePauses(host.inputIsTerminal()), host_(host), shared_(shared) {}

// Only a console that can answer is asked: with pipes nobody would read
// the request, so it is not written and the type falls to IBM.
int Console::ansiprobe() {
  kbflush();
  if (!host_.canAskCursor()) return 0;
  int row = 0;
  int column = 0;
  if (host_.cursorRequest(row, column)) return 1;
  host_.write("\r    \r");
  return 0;
}

void Console::kbflush() {
  while (host_.keyWaiting()) host_.readKey();
}

void Console::biosBlanks(int count) {
  host_.biosWriteRepeated(' ', count);
}

void Console::scrclear() {
  if (escapeTypes()) {
    host_.write("\x1b[2J");
    return;
  }
  host_.biosSetCursor(0, 0);
  biosBlanks(kScreenLines * kScreenWidth);
}

void Console::eolclear() {
  if (escapeTypes()) {
    host_.write("\x1b[K");
    return;
  }
  int row, column;
  host_.biosReadCursor(row, column);
  biosBlanks(kScreenWidth - column);
}

void Console::eosclear() {
  if (!escapeTypes()) {
    int row, column;
    host_.biosReadCursor(row, column);
    biosBlanks((kScreenLines - 1 - row) * kScreenWidth + (kScreenWidth - column));
    return;
  }
  kbflush();
  host_.write("\x1b[0K");
  int row, column;
  curread(row, column);
  for (int r = row + 1; r <= scrlines; ++r) host_.write("\n\x1b[0K");
  curmove(row, column);
}

// Without an answering console the virtual screen's cursor stands in.
void Console::curread(int& row, int& column) {
  if (escapeTypes()) {
    kbflush();
    if (host_.cursorRequest(row, column)) return;
  }
  host_.biosReadCursor(row, column);
  ++row;
  ++column;
}

void Console::curmove(int row, int column) {
  if (escapeTypes()) {
    host_.write("\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H");
    return;
  }
  int biosRow = row - 1;
  int biosColumn = column - 1;
  if (biosColumn >= kScreenWidth) biosColumn = kScreenWidth - 1;
  if (biosRow >= kScreenLines) biosRow = kScreenLines - 1;
  host_.biosSetCursor(biosRow, biosColumn);
}

void Console::typeline(std::string_view text) {
  if (shared_.linecount >= scrlines - 1) {
    if (pagedSwitch_ && pagedSwitch_() != 0 && pagePauses) {
      int row, column;
      curread(row, column);
      footwait("");
      curmove(row, column);
    } else {
      shared_.linecount = 0;
    }
  }
  if (escapeTypes()) {
    host_.write(text);
    host_.write('\n');
  } else {
    host_.biosTeletypeLine(text);
  }
  ++shared_.linecount;
}

void Console::typetext(std::string_view text) {
  if (escapeTypes()) {
    host_.write(text);
    return;
  }
  for (char ch : text) biosputc(ch);
}

// The BIOS way writes a printable character with its attribute first and
// then sends it as teletype; with the one attribute in use the teletype
// write alone leaves the same screen, so only that reaches the host.
void Console::biosputc(char ch) {
  host_.biosTeletype(ch);
}

// A text of 79 characters or more starts in column 1 of the last line.
void Console::footwait(std::string_view text) {
  int row, column;
  curread(row, column);
  if (text.empty()) text = kContinue;
  int start = kScreenWidth - static_cast<int>(text.size()) - 1;
  if (start < 1) start = 1;
  curmove(scrlines, start);
  host_.write(text);
  while (host_.readKey() != '\r') {
  }
  curmove(scrlines, start);
  eolclear();
  shared_.linecount = 0;
  curmove(row, column);
}

}  // namespace voq
