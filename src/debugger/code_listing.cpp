// The debugger's code listing: asks for a range of code lines and lists
// them, one line each, until the user answers `q`.
#include <cstdio>

#include "debugger/identification.h"
#include "debugger/listings.h"
#include "expr/tokens.h"
#include "loader/keyword_table.h"
#include "loader/line_reader.h"
#include "shell/interpreter.h"

namespace voq {

namespace {

constexpr int kAnswerLimit = 79;

void showCodeLine(Interpreter& in, int index) {
  const CodeLine& line = in.code.at(index);
  Host& host = in.host;
  char prefix[96];
  if (hasLineOperand(line.opcode)) {
    std::snprintf(prefix, sizeof prefix, "%lx %3d%10.10s         %d\n", identification(&line), index,
                  opcodeName(line.opcode), static_cast<int>(line.line));
    host.write(prefix);
    return;
  }
  std::snprintf(prefix, sizeof prefix, "%lx %3d%10.10s %lx: <", identification(&line), index,
                opcodeName(line.opcode), identification(line.text));
  host.write(prefix);
  host.write(line.text != nullptr ? line.text : "");
  host.write(">\n");
}

// "first,last", both optional numeric expressions, evaluated without any
// message; what cannot be evaluated keeps its default.
void readRange(Interpreter& in, const char* answer, std::int32_t& first, std::int32_t& last) {
  Scanner& scanner = in.scanner;
  if (!scanner.lxpush(answer)) return;
  Reporter::Quiet quiet(in.reporter);
  std::int32_t value = 0;
  if (in.evaluator.numexp(value, 0)) first = value;
  scanner.lxaccept(token::kComma);
  if (in.evaluator.numexp(value, 0)) last = value;
  scanner.lxpop();
}

}  // namespace

void codeListing(Interpreter& in) {
  Console& console = in.console;
  // Code line 0 is no line of the program; a loaded program starts at 1.
  const int lastLine = in.code.count() - 1;
  if (lastLine < 1) {
    console.typeline("No program has been loaded.");
    return;
  }
  char text[64];
  std::snprintf(text, sizeof text, "The code runs from line 1 to %d.", lastLine);
  console.typeline(text);
  for (;;) {
    console.typetext("Type first,last lines wanted. (a=all, q=quit to main debug menu) ");
    char answer[kAnswerLimit + 1];
    bool gotLine = readLine(in.host, answer, sizeof answer);
    in.shared.linecount = 0;
    // The end of the input leaves as `q` does.
    if (!gotLine) {
      if (in.host.inputIsTerminal()) in.host.write("\n");
      return;
    }
    std::int32_t first = 1;
    std::int32_t last = 1;
    if (answer[0] == 'q' || answer[0] == 'Q') return;
    if (answer[0] == 'a' || answer[0] == 'A') {
      last = lastLine;
    } else {
      readRange(in, answer, first, last);
    }
    if (first < 1) first = 1;
    if (last > lastLine) last = lastLine;
    for (std::int32_t index = first; index <= last; ++index) showCodeLine(in, static_cast<int>(index));
  }
}

}  // namespace voq
