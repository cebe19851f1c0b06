// The debugger's symbol lines: one per entry, in the format of its sigil.
#include <cstdio>

#include "debugger/identification.h"
#include "debugger/listings.h"
#include "loader/keyword_table.h"
#include "shell/interpreter.h"

namespace voq {

namespace {

// The predefined variables and the built-in functions, which a listing
// leaves out unless asked for everything.
bool builtIn(const Symbol& entry) {
  switch (entry.name[0]) {
    case '#':
    case '$':
      return entry.level < 0;
    case '*':
      return static_cast<std::int16_t>(entry.value) < 0;
    default:
      return false;
  }
}

}  // namespace

void showEntry(Interpreter& in, const Symbol& entry) {
  Host& host = in.host;
  unsigned long id = identification(&entry);
  // Room for the identification, the name and the numbers; a text value
  // is written after it on its own, so it is never cut, and a '%' in it
  // is only ever data.
  char line[128];
  switch (entry.name[0]) {
    case '#':
      std::snprintf(line, sizeof line, "%6lx%16s (lev%5d)  %12ld\n", id, entry.name, entry.level,
                    static_cast<long>(entry.value));
      host.write(line);
      break;
    case '$':
      std::snprintf(line, sizeof line, "%6lx%16s (lev%5d)  <", id, entry.name, entry.level);
      host.write(line);
      host.write(entry.textOrEmpty());
      host.write(">\n");
      break;
    case '*':
      std::snprintf(line, sizeof line, "%6lx%16s - %s %6d\n", id, entry.name,
                    opcodeName(entry.level), static_cast<int>(static_cast<std::int16_t>(entry.value)));
      host.write(line);
      break;
    case '.':
      std::snprintf(line, sizeof line, "%6lx%16s (constant)  <", id, entry.name);
      host.write(line);
      host.write(entry.textOrEmpty());
      host.write(">\n");
      break;
    default:
      break;
  }
}

void listKind(Interpreter& in, char kind, bool everything) {
  int first = 0;
  int last = 0;
  SymbolTable::kindRange(kind, first, last);
  // The buckets are walked directly: a listing must not disturb an
  // iteration of the symbol table that the program may be in.
  for (int bucket = first; bucket <= last; ++bucket) {
    for (const Symbol* entry = in.symbols.bucket(bucket); entry; entry = entry->next) {
      if (everything || !builtIn(*entry)) showEntry(in, *entry);
    }
  }
}

}  // namespace voq
