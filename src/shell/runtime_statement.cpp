#include "shell/runtime_statement.h"

#include <cstring>

#include "base/shared_state.h"
#include "expr/scanner.h"
#include "loader/code_array.h"
#include "loader/preprocessor.h"
#include "loader/recognizer.h"
#include "shell/interpreter.h"
#include "shell/reporter.h"
#include "vars/char_class.h"
#include "vars/string_store.h"

namespace voq {

namespace {

constexpr const char* kInvalid = "Invalid XI";

// Statements that the compiler turns into blocks and jumps, and the lines
// only it emits: built at run time they would stand alone without the
// lines that give them a meaning, and a line with a code-line operand has
// no text to carry.
bool needsCompiler(Opcode op) {
  using namespace opcode;
  switch (op) {
    case kXi:
    case kIf: case kElseif: case kElse: case kEndif: case kThen:
    case kLoop: case kLoopfor: case kLoopwhile: case kUntil: case kEndloop:
    case kMenu: case kOption: case kHelp: case kEndmenu:
    case kProc: case kNumfunc: case kStrfunc: case kEndproc: case kEndfunc:
    case kLoopcount: case kLoopvar: case kEndopt:
      return true;
    default:
      return op > kUnknown;
  }
}

bool blankOnly(const char* text) {
  while (isWhite(*text)) ++text;
  return *text == '\0';
}

}  // namespace

RuntimeStatement::~RuntimeStatement() { strings_.strfree(saved_); }

void RuntimeStatement::release() {
  if (saved_ == nullptr) return;
  const CodeLine& line = code_.at(line_);
  if (line.text == saved_) code_.overwrite(line_, opcode::kR, nullptr);
  strings_.strfree(saved_);
  saved_ = nullptr;
}

void RuntimeStatement::build() {
  char* line = buffer_;
  scanner_.resttext(line, Recognizer::kLineBuffer);
  strings_.strrender(line, Recognizer::kLineBuffer);
  preprocessor_.preprocess(line, sizeof buffer_);
  if (blankOnly(line)) std::strcpy(line, "r:");

  StatementRecord statement = recognizer_.recognise(line);
  if (statement.opcode == opcode::kUnknown) recognizer_.implicitCall(statement);
  const char* text = statement.text;
  if (needsCompiler(statement.opcode)) {
    reporter_.report(kInvalid, severity::kStop);
    statement.opcode = opcode::kT;
    text = kInvalid;
  }

  release();
  saved_ = strings_.strsave(text);
  if (saved_ == nullptr) return;
  line_ = shared_.pc;
  code_.overwrite(line_, statement.opcode, saved_);
}

void xiStatement(Interpreter& in, Opcode, std::uint16_t) { in.runtimeStatement.build(); }

}  // namespace voq
