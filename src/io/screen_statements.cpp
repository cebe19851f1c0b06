#include "io/screen_statements.h"

#include <cstdint>

#include "shell/interpreter.h"

namespace voq {

namespace {

constexpr int kWidth = 80;
constexpr std::size_t kTextSize = 256;  // `t` and `th`
constexpr std::size_t kFootSize = 79;   // `foot`: one line left of the last column

// The argument text of the line being run, exactly as the program holds it.
const char* argumentText(Interpreter& in) {
  const ScanContext* context = in.scanner.top();
  return context != nullptr ? context->textStart : "";
}

// `ts` and `tsh` type their text as written: no references are replaced
// and backslashes stay.
void typeVerbatim(Interpreter& in, Opcode op, std::uint16_t) {
  if (op == opcode::kTs) {
    in.console.typeline(argumentText(in));
  } else {
    in.console.typetext(argumentText(in));
  }
}

// `t` and `th`: the text rendered. A `t` text ending in a lone backslash
// keeps the cursor on its line, as `th` always does.
void typeRendered(Interpreter& in, Opcode op) {
  char text[kTextSize + 1];
  in.scanner.resttext(text, kTextSize);
  bool loneBackslash = in.strings.strrender(text, kTextSize);
  if (loneBackslash || op == opcode::kTh) {
    in.console.typetext(text);
  } else {
    in.console.typeline(text);
  }
}

void foot(Interpreter& in) {
  char text[kFootSize + 1];
  in.scanner.resttext(text, kFootSize);
  in.strings.strrender(text, kFootSize);
  in.console.footwait(text);
}

// The low 16 bits of an expression's value, taken as signed, when the
// expression can be evaluated; otherwise `coordinate` stays. Bad or
// missing expressions are passed over without a message.
void evaluateCoordinate(Interpreter& in, int& coordinate) {
  std::int32_t value = 0;
  if (in.evaluator.numexp(value, 0)) coordinate = static_cast<std::int16_t>(value);
}

// `ca` row[, column]: a coordinate not given stays where the cursor is. A
// row beyond the screen is one past its last line (the console keeps that
// on the screen), a column beyond the line its last column.
void moveCursor(Interpreter& in) {
  Console& console = in.console;
  int row = 1;
  int column = 1;
  console.curread(row, column);
  console.linecount = 1;
  evaluateCoordinate(in, row);
  if (in.scanner.lxaccept(token::kComma)) evaluateCoordinate(in, column);
  if (row > console.scrlines) row = console.scrlines + 1;
  if (row < 1) row = 1;
  if (column > kWidth) column = kWidth;
  if (column < 1) column = 1;
  // Extra text is reported, and the cursor still moves.
  in.scanner.lxend();
  console.curmove(row, column);
}

void screenstmt(Interpreter& in, Opcode op, std::uint16_t) {
  Console& console = in.console;
  switch (op) {
    case opcode::kCa:
      moveCursor(in);
      break;
    case opcode::kCh:
      console.scrclear();
      console.linecount = 0;
      break;
    case opcode::kCl:
      console.eolclear();
      break;
    case opcode::kCe:
      console.eosclear();
      break;
    case opcode::kFoot:
      foot(in);
      break;
    case opcode::kT:
    case opcode::kTh:
      typeRendered(in, op);
      break;
    default:
      break;
  }
}

}  // namespace

void registerScreenStatements(Interpreter& in) {
  Engine& engine = in.engine;
  engine.install(opcode::kTs, typeVerbatim);
  engine.install(opcode::kTsh, typeVerbatim);
  for (Opcode op : {opcode::kCa, opcode::kCh, opcode::kCl, opcode::kCe, opcode::kFoot, opcode::kT,
                    opcode::kTh}) {
    engine.install(op, screenstmt);
  }
}

}  // namespace voq
