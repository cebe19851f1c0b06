#include "vars/save_files.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "base/limits.h"
#include "loader/line_reader.h"
#include "platform/text_file.h"
#include "platform/text_writer.h"
#include "shell/interpreter.h"
#include "vars/char_class.h"
#include "vars/text_ops.h"

namespace voq {

namespace {

constexpr std::size_t kFileNameSize = 64;

bool needsOctal(unsigned char ch) {
  return (ch >= 1 && ch <= 31) || ch == 127 || (ch >= 128 && ch <= 254);
}

// The file name of `vsave` and `vrestore`: the rest of the statement,
// rendered. False (after the report) when there is none.
bool takeFileName(Interpreter& in, char* name) {
  in.scanner.resttext(name, kFileNameSize);
  in.strings.strrender(name, kFileNameSize);
  if (name[0] != '\0') return true;
  in.reporter.reportBadArgument("vrestore or vsave", severity::kStop);
  return false;
}

// A plain decimal number: blanks and tabs, an optional sign, digits up to
// the first other character; it wraps as 32-bit arithmetic does.
std::int32_t decimalValue(const char* text) {
  while (*text == ' ' || *text == '\t') ++text;
  bool negative = *text == '-';
  if (*text == '-' || *text == '+') ++text;
  std::uint32_t value = 0;
  while (isDigit(*text)) value = value * 10u + static_cast<std::uint32_t>(*text++ - '0');
  return static_cast<std::int32_t>(negative ? 0u - value : value);
}

void reportMissing(Interpreter& in, const char* what) {
  in.reporter.reportText("Missing %s in vrestore file", what, severity::kStop);
}

// One line of a save file. False when the line is faulty (reported) and
// reading stops.
bool restoreLine(Interpreter& in, char* line) {
  if (line[0] == '!' || line[0] == ' ') return true;
  if (line[0] != '\\') {
    reportMissing(in, "backslash");
    return false;
  }
  if (line[1] == '#') return true;

  char name[Symbol::kNameSize] = "$";
  const char* after = in.symbols.namescan(line + 1, name + 1, SymbolTable::kNameLimit, false);
  // A line without any name would make a variable no statement can name.
  if (name[1] != '\0' && after[0] == ' ') {
    char* value = line + (after + 1 - line);
    octdecode(value);
    // Longer values than a variable holds are cut to its size.
    if (std::strlen(value) > kTextSize) value[kTextSize] = '\0';
    in.vars.setstr(name, value);
    return true;
  }
  if (name[1] != '\0' && after[0] == '#' && after[1] == ' ') {
    name[0] = '#';
    in.vars.setnum(name, decimalValue(after + 2));
    return true;
  }
  reportMissing(in, "name");
  return false;
}

}  // namespace

void octencode(Interpreter& in, char* buffer, std::size_t size) {
  std::size_t at = 0;
  while (buffer[at] != '\0') {
    auto ch = static_cast<unsigned char>(buffer[at]);
    if (!needsOctal(ch)) {
      ++at;
      continue;
    }
    char escape[8];
    std::snprintf(escape, sizeof escape, "\\%03o", static_cast<unsigned>(ch));
    if (in.strings.strreplace(buffer, size, at, 1, escape)) {
      // A cut escape would read back as other characters: drop it whole.
      if (std::strlen(buffer) < at + 4) buffer[at] = '\0';
      return;
    }
    at += 4;
  }
}

void octdecode(char* text) {
  for (char* at = text; *at != '\0'; ++at) {
    if (at[0] != '\\' || !isDigit(at[1]) || !isDigit(at[2]) || !isDigit(at[3])) continue;
    int code = 64 * (at[1] - '0') + 8 * (at[2] - '0') + (at[3] - '0');
    *at = static_cast<char>(code & 0xFF);
    std::memmove(at + 1, at + 4, std::strlen(at + 4) + 1);
  }
}

// `vsave` file: the globals, strings first, then numbers, each kind in
// the symbol table's order.
void vsaveStatement(Interpreter& in, Opcode, std::uint16_t) {
  char fileName[kFileNameSize + 1];
  if (!takeFileName(in, fileName)) return;
  TextWriter file;
  if (!file.create(fileName)) {
    in.reporter.reportText("Unable to open file %s.", fileName, severity::kStop);
    return;
  }
  SymbolTable& symbols = in.symbols;
  for (Symbol* entry = symbols.syfirst('$'); entry != nullptr; entry = symbols.synext('$')) {
    if (entry->level != level::kGlobal) continue;
    TextBuffer value;
    strcopy(value, entry->textOrEmpty(), kTextSize);
    octencode(in, value, kTextSize);
    file.write("\\");
    file.write(entry->name + 1);
    file.write(" ");
    file.write(value);
    file.write("\n");
  }
  for (Symbol* entry = symbols.syfirst('#'); entry != nullptr; entry = symbols.synext('#')) {
    if (entry->level != level::kGlobal) continue;
    file.write("\\");
    file.write(entry->name + 1);
    file.write("# ");
    file.write(std::to_string(entry->value));
    file.write("\n");
  }
  // A file that could not be written completely is not a saved file.
  if (!file.close()) in.reporter.reportText("Unable to write file %s.", fileName, severity::kStop);
}

// `vrestore` file: every line up to the first faulty one is assigned.
void vrestoreStatement(Interpreter& in, Opcode, std::uint16_t) {
  char fileName[kFileNameSize + 1];
  if (!takeFileName(in, fileName)) return;
  TextFile file;
  if (!file.open(fileName)) {
    in.reporter.reportText("Unable to open file %s.", fileName, severity::kStop);
    return;
  }
  char line[kSaveFileLine + 1];
  while (readLine(file, line, kSaveFileLine + 1)) {
    if (!restoreLine(in, line)) break;
  }
}

// `vnew` [item, ...]: without a list every variable but the predefined
// ones goes; a name removes its first entry, `$` or `#` alone every
// variable of that kind but the predefined ones.
void vnewStatement(Interpreter& in, Opcode, std::uint16_t) {
  Scanner& scanner = in.scanner;
  SymbolTable& symbols = in.symbols;
  if (scanner.gettok() == token::kEndOfText) {
    symbols.sypop('v', level::kPrompt);
    return;
  }
  for (;;) {
    token::Code item = scanner.gettok();
    if (item == token::kNumVariable || item == token::kStrVariable) {
      char name[Symbol::kNameSize];
      scanner.takename(name, sizeof name - 1);
      symbols.sydelete(name);
    } else if (item == token::kLoneDollar || item == token::kLoneHash) {
      scanner.eattok();
      symbols.sypop(item == token::kLoneDollar ? '$' : '#', level::kPrompt);
    } else {
      break;
    }
    if (!scanner.lxaccept(token::kComma)) break;
  }
  scanner.lxend();
}

}  // namespace voq
