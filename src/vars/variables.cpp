/*
 * Fills the symbol table with the predefined variables and gives statements their reads and writes
 * by stored name. Every access goes through sylookup with an optional hint. A missing number is
 * reported with stop severity and reads as 0, while a missing text reads as its own name.
 * Assigning a text or number to a missing name creates a global. pagedSwitch guards its read of
 * #paged against being re-entered from the report that read may trigger.
 */
#include "vars/variables.h"

#include "io/console.h"
#include "platform/host.h"
#include "shell/build_config.h"
#include "shell/reporter.h"
#include "shell/shell.h"
#include "vars/string_store.h"
#include "vars/symbol_table.h"
#include "vars/text_ops.h"

namespace voq {

void Variables::createPredefined() {
  SymbolTable& symbols = symbols_;
  constexpr int kLevel = level::kPredefined;
  symbols.sydefstr("$prompt", "? ", kLevel);
  symbols.sydefstr("$blank", " ", kLevel);
  symbols.sydefstr("$null", "", kLevel);
  symbols.sydefstr("$newline", "\n", kLevel);
  symbols.sydefstr("$version", build::kVersion, kLevel);
  symbols.sydefnum("#paged", 1, kLevel);
  symbols.sydefnum("#case", 0, kLevel);
  if (!build::kSmall) symbols.sydefnum("#sstep", 0, kLevel);

  // PATH comes from outside the program: its '$', '#', '*' and '\' are
  // literal characters.
  char text[kValueSize + 1] = "";
  // PATH is cut to kValueSize characters and escaped in place; without PATH, $path is empty.
  if (const char* path = host_.environment("PATH")) {
    strcopy(text, path, kValueSize);
    strings_.strescape(text, kValueSize);
  }
  symbols.sydefstr("$path", text, kLevel);

  const char* screen = "ANSI";
  if (console_.scrtype == kSharpLcd) screen = "Sharp LCD";
  // A small build shows an IBM screen as ANSI.
  if (console_.scrtype == kIbm && !build::kSmall) screen = "IBM";
  symbols.sydefstr("$screentype", screen, kLevel);

  // The same buffer is reused; strcopy overwrites it and terminates it.
  strcopy(text, shell_.commandLine.c_str(), kValueSize);
  strings_.strexpand(text, kValueSize);
  symbols.sydefstr("$cmdline", text, kLevel);
}

std::int32_t Variables::getnum(const char* name, SymbolHint* hint) {
  const Symbol* entry = symbols_.sylookup(name, hint);
  if (!entry) {
    reportUndefined(name);
    return 0;
  }
  return entry->value;
}

void Variables::reportUndefined(const char* name) {
  reporter_.reportText("Undefined variable <%s>", name, severity::kStop);
}

void Variables::getstr(char* destination, const char* name, SymbolHint* hint) {
  const Symbol* entry = symbols_.sylookup(name, hint);
  // An undefined name is copied as the value itself, cut to kValueSize.
  strcopy(destination, entry ? entry->textOrEmpty() : name, kValueSize);
}

void Variables::setstr(const char* name, const char* text, SymbolHint* hint) {
  // A null text is stored as the empty text.
  setstr(name, std::string_view(text != nullptr ? text : ""), hint);
}

void Variables::setstr(const char* name, std::string_view text, SymbolHint* hint, bool plain) {
  Symbol* entry = symbols_.sylookup(name, hint);
  // If syplace returns null, nothing is stored and no report is made.
  if (!entry) entry = symbols_.syplace(name, level::kGlobal);
  if (entry) symbols_.sysettext(*entry, text, plain);
}

// A missing #paged is reported, and the report itself is typed and may
// find the page full: that nested check takes the switch as off instead of
// reporting again without end.
std::int32_t Variables::pagedSwitch() {
  if (readingPaged_) return 0;
  readingPaged_ = true;
  std::int32_t value = getnum("#paged");
  // Cleared once getnum returns, so later checks read #paged again.
  readingPaged_ = false;
  return value;
}

}  // namespace voq
