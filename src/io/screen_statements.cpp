#include "io/screen_statements.h"

#include <cstdint>

#include "base/limits.h"
#include "shell/interpreter.h"

namespace voq {

namespace {

constexpr std::size_t kFootSize = kScreenWidth - 1;  // `foot`: one line left of the last column

// The argument text of the line being run, exactly as the program holds it.
const char* argumentText(Interpreter& in) {
  const ScanContext* context = in.scanner.top();
  return context != nullptr ? context->textStart : "";
}

// `t` and `th`: the text rendered. A `t` text ending in a lone backslash
// keeps the cursor on its line, as `th` always does.
void typeRendered(Interpreter& in, bool holdLine) {
  TextBuffer text;
  in.scanner.resttext(text, kTextSize);
  bool loneBackslash = in.strings.strrender(text, kTextSize);
  if (loneBackslash || holdLine) {
    in.console.typetext(text);
  } else {
    in.console.typeline(text);
  }
}

// The low 16 bits of an expression's value, taken as signed, when the
// expression can be evaluated; otherwise `coordinate` stays. Bad or
// missing expressions are passed over without a message.
void evaluateCoordinate(Interpreter& in, int& coordinate) {
  std::int32_t value = 0;
  if (in.evaluator.numexp(value, 0)) coordinate = static_cast<std::int16_t>(value);
}

}  // namespace

void typeStatement(Interpreter& in, Opcode, std::uint16_t) { typeRendered(in, false); }

void typeHeldStatement(Interpreter& in, Opcode, std::uint16_t) { typeRendered(in, true); }

// `ts` and `tsh` type their text as written: no references are replaced
// and backslashes stay.
void typeVerbatimStatement(Interpreter& in, Opcode, std::uint16_t) {
  in.console.typeline(argumentText(in));
}

void typeVerbatimHeldStatement(Interpreter& in, Opcode, std::uint16_t) {
  in.console.typetext(argumentText(in));
}

void footStatement(Interpreter& in, Opcode, std::uint16_t) {
  char text[kFootSize + 1];
  in.scanner.resttext(text, kFootSize);
  in.strings.strrender(text, kFootSize);
  in.console.footwait(text);
}

// `ca` row[, column]: a coordinate not given stays where the cursor is. A
// row beyond the screen is one past its last line (the console keeps that
// on the screen), a column beyond the line its last column.
void cursorStatement(Interpreter& in, Opcode, std::uint16_t) {
  Console& console = in.console;
  int row = 1;
  int column = 1;
  console.curread(row, column);
  in.shared.linecount = 1;
  evaluateCoordinate(in, row);
  if (in.scanner.lxaccept(token::kComma)) evaluateCoordinate(in, column);
  if (row > console.scrlines) row = console.scrlines + 1;
  if (row < 1) row = 1;
  if (column > kScreenWidth) column = kScreenWidth;
  if (column < 1) column = 1;
  // Extra text is reported, and the cursor still moves.
  in.scanner.lxend();
  console.curmove(row, column);
}

void clearScreenStatement(Interpreter& in, Opcode, std::uint16_t) {
  in.console.scrclear();
  in.shared.linecount = 0;
}

void clearLineStatement(Interpreter& in, Opcode, std::uint16_t) { in.console.eolclear(); }

void clearToScreenEndStatement(Interpreter& in, Opcode, std::uint16_t) { in.console.eosclear(); }

}  // namespace voq
