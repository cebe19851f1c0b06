#include "io/input_statements.h"

#include <cstring>

#include "io/assignment.h"
#include "io/numparse.h"
#include "io/statement_target.h"
#include "loader/line_reader.h"
#include "shell/interpreter.h"

namespace voq {

namespace {

constexpr int kWidth = 80;
constexpr std::size_t kAnswerSize = 256;  // a typed line holds 255 characters

// The rendered `$prompt`, written straight to standard output: it is not
// a line of the page. The page starts again with the answer.
void showPrompt(Interpreter& in) {
  char prompt[kAnswerSize + 1] = "$prompt";
  in.strings.strrender(prompt, kAnswerSize);
  in.host.write(prompt);
  in.console.linecount = 0;
}

// A question that would be asked again after the last line of input ends
// the statement instead. A person who typed the end of input at the prompt
// gets the error on a line of its own.
void reportEndOfInput(Interpreter& in) {
  if (in.host.inputIsTerminal()) in.host.write("\n");
  in.reporter.report("End of input", severity::kStop);
}

// A program that asks again after the input has ended would wait for
// ever in a script: the first question at the end gets its empty answer,
// every later one stops the program.
bool inputAlreadyEnded(Interpreter& in) {
  if (!in.host.inputEnded()) return false;
  reportEndOfInput(in);
  return true;
}

// Reads one answer in escaped form, so that its '$', '#' and '*' are
// never taken as references. False when the input has ended and not a
// single character came; the answer is then empty.
bool readAnswer(Interpreter& in, char (&answer)[kAnswerSize + 1]) {
  bool gotLine = readLine(in.host, answer, static_cast<int>(kAnswerSize));
  if (!gotLine) answer[0] = '\0';
  in.strings.strescape(answer, kAnswerSize);
  return gotLine;
}

// `a` and `ah`: shows the prompt and reads a line; a numeric target asks
// until a number comes. `ah` then puts the cursor back after the answer,
// on the answer's line, so that the next output continues there.
void accept(Interpreter& in, Opcode op, std::uint16_t) {
  TargetName name;
  Target target = readTarget(in, op, name);
  if (target == Target::kBad || inputAlreadyEnded(in)) return;
  Console& console = in.console;
  bool hold = op == opcode::kAh;
  int row = 1;
  int column = 1;
  if (hold) console.curread(row, column);

  char answer[kAnswerSize + 1];
  for (;;) {
    showPrompt(in);
    bool gotLine = readAnswer(in, answer);
    if (target == Target::kString) in.vars.setstr(name, answer);
    if (target != Target::kNumber) break;
    std::int32_t value = 0;
    NumberReading reading = numparse(answer, value);
    if (reading == NumberReading::kNumber) {
      in.vars.setnum(name, value);
      break;
    }
    if (!gotLine) {
      reportEndOfInput(in);
      return;
    }
    console.typeline(reading == NumberReading::kTooBig
                         ? "A number less than 2147483640 was expected... please try again."
                         : "A number was expected... please try again.");
  }
  in.scanner.lxend();

  if (hold) {
    int stored = static_cast<int>(std::strlen(answer));
    int answerEnd = (column + stored + 1) % kWidth + 1;
    int currentRow = 1;
    int currentColumn = 1;
    console.curread(currentRow, currentColumn);
    console.curmove(currentRow - 1, answerEnd);
  }
}

// `as`: one key, without echo and without a prompt. A string gets the key
// as a one-character text (none for a key of code 0), a number its code
// as a signed byte.
void acceptKey(Interpreter& in, Opcode op, std::uint16_t) {
  TargetName name;
  Target target = readTarget(in, op, name);
  if (target == Target::kBad || inputAlreadyEnded(in)) return;
  int key = in.host.readKey();
  if (target == Target::kString) {
    char text[3] = {static_cast<char>(key), '\0', '\0'};
    in.strings.strescape(text, 2);
    in.vars.setstr(name, text);
  } else if (target == Target::kNumber) {
    in.vars.setnum(name, static_cast<std::int8_t>(key));
  }
}

}  // namespace

void registerInputStatements(Interpreter& in) {
  Engine& engine = in.engine;
  engine.install(opcode::kA, accept);
  engine.install(opcode::kAh, accept);
  engine.install(opcode::kAs, acceptKey);
  engine.install(opcode::kC, assign);
  engine.install(opcode::kCs, assign);
}

}  // namespace voq
