#include "loader/recognizer.h"

#include <cstring>

#include "loader/keyword_table.h"
#include "loader/preprocessor.h"
#include "shell/reporter.h"
#include "vars/char_class.h"
#include "vars/string_store.h"
#include "vars/symbol_table.h"
#include "vars/text_ops.h"

namespace voq {

namespace {

// Statements whose argument is a procedure or function name, which must
// reach the compiler with its '*'.
bool takesProcedureName(Opcode op) {
  return op == opcode::kCall || op == opcode::kStrfunc || op == opcode::kNumfunc ||
         op == opcode::kProc;
}

}  // namespace

Opcode Recognizer::keywordAtStart(char* line, char*& argument) {
  char word[kKeywordLimit + 1];

  // First collection: name characters with the blanks between them passed
  // over, so that 'end if' and 'loop for' find their keywords.
  int held = 0;
  char* passed = line;
  for (char* at = line; held < kKeywordLimit; ++at) {
    if (*at == ' ') {
      passed = at + 1;
    } else if (isNameChar(*at)) {
      word[held++] = foldLower(*at);
      passed = at + 1;
    } else {
      break;
    }
  }
  word[held] = '\0';
  Opcode op = keywordLookup(word);
  if (op != opcode::kUnknown) {
    argument = passed;
    return op;
  }

  // Second collection: the first word alone, so that 't hello' is `t`.
  const char* after = symbols_.namescan(line, word, kKeywordLimit, false);
  op = keywordLookup(word);
  if (op != opcode::kUnknown) argument = line + (after - line);
  return op;
}

StatementRecord Recognizer::recognise(char* line) {
  // A pre-tokenised line: the opcode byte, a separator, the text.
  if (preprocessor_.tokenPragma) {
    bool hasText = line[0] != '\0' && line[1] != '\0';
    return {static_cast<Opcode>(line[0]), hasText ? line + 2 : line + std::strlen(line)};
  }

  Opcode op = opcode::kUnknown;
  char* argument = line;
  if (line[0] == '#' || line[0] == '$') {
    op = opcode::kC;
  } else if (line[0] == ':') {
    op = lastOpcode;
  } else {
    op = keywordAtStart(line, argument);
  }

  if (op == opcode::kUnknown && line[0] != ':') {
    // The blank in front leaves room for the '*' of an implicit call. The
    // line buffer holds 255 characters: a full line loses its last one.
    strings_.strprefix(" ", line, kLineBuffer - 1);
    argument = line;
  } else {
    while (isWhite(*argument)) ++argument;
    // The character before the name is the blank or the keyword's last
    // letter. A repeated statement (':') has nothing before its text in
    // the buffer, so its name stays as written.
    if (takesProcedureName(op) && *argument != '*' && argument > line) {
      *--argument = '*';
    }
  }

  strtrim(argument);
  // A ':' after the keyword lets the text begin with blanks.
  if (*argument == ':') ++argument;
  lastOpcode = op;
  return {op, argument};
}

bool Recognizer::implicitCall(Opcode& op, char* text) {
  char name[Symbol::kNameSize] = "*";
  if (text[0] != '\0') symbols_.namescan(text + 1, name + 1, SymbolTable::kNameLimit, false);
  if (symbols_.syexists(name)) {
    op = opcode::kCall;
    text[0] = '*';
    return true;
  }
  reporter_.report("Unknown command", severity::kLoadError);
  return false;
}

}  // namespace voq
