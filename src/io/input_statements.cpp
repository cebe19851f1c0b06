#include "io/input_statements.h"

#include <cstring>

#include "base/limits.h"
#include "io/assignment.h"
#include "io/numparse.h"
#include "io/statement_target.h"
#include "io/typed_answer.h"
#include "shell/interpreter.h"

namespace voq {

namespace {

// The rendered `$prompt`, written straight to standard output: it is not
// a line of the page. The page starts again with the answer.
void showPrompt(Interpreter& in) {
  char prompt[kAnswerSize + 1] = "$prompt";
  in.strings.strrender(prompt, kAnswerSize);
  in.host.write(prompt);
  in.shared.linecount = 0;
}

// A program that asks again after the input has ended would wait for
// ever in a script: the first question at the end gets its empty answer,
// every later one stops the program.
bool inputAlreadyEnded(Interpreter& in) {
  if (!in.host.inputEnded()) return false;
  // A person who typed the end of input at the prompt gets the error on a
  // line of its own.
  reportEndOfInput(in.host, in.reporter, in.host.inputIsTerminal());
  return true;
}

// `a` and `ah`: shows the prompt and reads a line; a numeric target asks
// until a number comes. `ah` then puts the cursor back after the answer,
// on the answer's line, so that the next output continues there.
void accept(Interpreter& in, Opcode op, bool hold) {
  TargetName name;
  Target target = readTarget(in, op, name);
  if (target == Target::kBad || inputAlreadyEnded(in)) return;
  Console& console = in.console;
  int row = 1;
  int column = 1;
  if (hold) console.curread(row, column);

  AnswerBuffer answer;
  for (;;) {
    showPrompt(in);
    bool gotLine = readAnswer(in.host, in.strings, answer);
    if (target == Target::kString) in.vars.setstr(name, answer);
    if (target != Target::kNumber) break;
    std::int32_t value = 0;
    NumberReading reading = numparse(answer, value);
    if (reading == NumberReading::kNumber) {
      in.vars.setnum(name, value);
      break;
    }
    if (!gotLine) {
      reportEndOfInput(in.host, in.reporter, in.host.inputIsTerminal());
      return;
    }
    console.typeline(reading == NumberReading::kTooBig
                         ? "A number less than 2147483640 was expected... please try again."
                         : "A number was expected... please try again.");
  }
  in.scanner.lxend();

  if (hold) {
    int stored = static_cast<int>(std::strlen(answer));
    int answerEnd = (column + stored + 1) % kScreenWidth + 1;
    int currentRow = 1;
    int currentColumn = 1;
    console.curread(currentRow, currentColumn);
    console.curmove(currentRow - 1, answerEnd);
  }
}

}  // namespace

void acceptStatement(Interpreter& in, Opcode op, std::uint16_t) { accept(in, op, false); }

void acceptHeldStatement(Interpreter& in, Opcode op, std::uint16_t) { accept(in, op, true); }

// `as`: one key, without echo and without a prompt. A string gets the key
// as a one-character text (none for a key of code 0), a number its code
// as a signed byte.
void acceptKeyStatement(Interpreter& in, Opcode op, std::uint16_t) {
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

}  // namespace voq
