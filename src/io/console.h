// The console layer: the two typing operations, paging with "Press ENTER
// to continue", the cursor, clearing, and the start-up probe that decides
// between the three screen types.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "base/limits.h"

namespace voq {

class Host;
struct SharedState;

enum ScreenType : std::int16_t {
  kUndecided = 0,
  kSharpLcd = 1,  // escape sequences, eight-line LCD
  kIbm = 2,       // BIOS video services
  kAnsi = 3,      // escape sequences
};

class Console {
 public:
  Console(Host& host, SharedState& shared);

  // Screen type and screen height. The paging line counter is shared
  // state: other parts reset it where a new page begins.
  std::int16_t scrtype = kUndecided;
  std::int16_t scrlines = kScreenLines;
  // Whether a full page waits for Enter. The pause is for a person reading
  // a terminal; with scripted input it would swallow the script's next
  // answer, so there the page simply starts again.
  bool pagePauses;

  // Reads the `#paged` switch each time a page is full.
  void setPagedSwitch(std::function<std::int32_t()> read) { pagedSwitch_ = std::move(read); }

  int ansiprobe();
  void kbflush();
  void scrclear();
  void eolclear();
  void eosclear();
  void curread(int& row, int& column);
  void curmove(int row, int column);
  void typeline(std::string_view text);
  void typetext(std::string_view text);
  void footwait(std::string_view text);
  void biosputc(char ch);

 private:
  bool escapeTypes() const { return scrtype != kIbm; }
  void biosBlanks(int count);

  Host& host_;
  SharedState& shared_;
  std::function<std::int32_t()> pagedSwitch_;
};

}  // namespace voq
