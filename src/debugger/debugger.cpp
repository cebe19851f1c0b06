#include "debugger/debugger.h"

#include "debugger/listings.h"
#include "loader/line_reader.h"
#include "shell/interpreter.h"
#include "vars/char_class.h"

namespace voq {

namespace {

constexpr int kAnswerLimit = 20;

// What the menu does with an answer; false once the user has quit.
bool answerMenu(Interpreter& in, char* answer) {
  while (isWhite(*answer)) ++answer;
  for (char* at = answer; *at; ++at) *at = foldLower(*at);
  bool everything = false;
  if (*answer == '-') {
    ++answer;
    everything = true;
  }
  // More than one character: a name with its sigil.
  if (answer[0] != '\0' && answer[1] != '\0') {
    if (const Symbol* entry = in.symbols.sylookup(answer)) {
      showEntry(in, *entry);
    } else {
      in.console.typeline("Not found.");
    }
    return true;
  }
  switch (answer[0]) {
    case 'a':
    case 'v':
    case '.':
    case '*':
    case '#':
    case '$':
      listKind(in, answer[0], everything);
      return true;
    case 'c':
      codeListing(in);
      return true;
    case 'q':
      return false;
    default:
      in.console.typeline("Invalid option");
      return true;
  }
}

}  // namespace

void debugMenu(Interpreter& in) {
  Console& console = in.console;
  for (;;) {
    console.typeline("Type var (with # or $), label (with *), constant (with .), or");
    console.typetext("(c)ode (.)defs (*)labels (#)nums ($)strings (v)ars (q)uit: ");
    char answer[kAnswerLimit + 1];
    // The end of the input leaves as `q` does: nothing could answer again.
    if (!readLine(in.host, answer, sizeof answer)) {
      answer[0] = 'q';
      answer[1] = '\0';
    }
    console.typeline("");
    in.shared.linecount = 0;
    if (!answerMenu(in, answer)) return;
  }
}

void debugStatement(Interpreter& in, Opcode, std::uint16_t) { debugMenu(in); }

}  // namespace voq
