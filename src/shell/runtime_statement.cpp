#include "shell/runtime_statement.h"

#include <cstring>

#include "shell/interpreter.h"
#include "vars/char_class.h"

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

RuntimeStatement::~RuntimeStatement() { in_.strings.strfree(saved_); }

void RuntimeStatement::release() {
  if (saved_ == nullptr) return;
  const CodeLine& line = in_.code.at(line_);
  if (line.text == saved_) in_.code.overwrite(line_, opcode::kR, nullptr);
  in_.strings.strfree(saved_);
  saved_ = nullptr;
}

void RuntimeStatement::build() {
  char* line = buffer_;
  in_.scanner.resttext(line, Recognizer::kLineBuffer);
  in_.strings.strrender(line, Recognizer::kLineBuffer);
  in_.preprocessor.preprocess(line, sizeof buffer_);
  if (blankOnly(line)) std::strcpy(line, "r:");

  StatementRecord statement = in_.recognizer.recognise(line);
  if (statement.opcode == opcode::kUnknown) in_.recognizer.implicitCall(statement);
  const char* text = statement.text;
  if (needsCompiler(statement.opcode)) {
    in_.reporter.report(kInvalid, severity::kStop);
    statement.opcode = opcode::kT;
    text = kInvalid;
  }

  release();
  saved_ = in_.strings.strsave(text);
  if (saved_ == nullptr) return;
  line_ = in_.shared.pc;
  in_.code.overwrite(line_, statement.opcode, saved_);
}

void xiStatement(Interpreter& in, Opcode, std::uint16_t) { in.runtimeStatement.build(); }

}  // namespace voq
