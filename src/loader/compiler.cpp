#include "loader/compiler.h"

#include <cstring>

#include "base/limits.h"
#include "base/shared_state.h"
#include "expr/scanner.h"
#include "expr/tokens.h"
#include "interp/flow_stack.h"
#include "loader/code_array.h"
#include "loader/recognizer.h"
#include "shell/build_config.h"
#include "shell/reporter.h"
#include "vars/char_class.h"
#include "vars/symbol_table.h"
#include "vars/text_ops.h"

namespace voq {

namespace {

using namespace opcode;

bool isBlank(const char* text) {
  while (isWhite(*text)) ++text;
  return *text == '\0';
}

// The internal opcodes, which only a pre-tokenised line can bring.
bool isInternal(Opcode op) {
  switch (op) {
    case kEndopt: case kFstopt: case kJendif: case kJf: case kJj: case kRefend: case kRefnxt:
    case kAftsub: case kInit: case kNotyet:
      return true;
    default:
      return false;
  }
}

bool isLoopKind(int kind) { return kind == kLoop || kind == kLoopfor || kind == kLoopcount; }

std::uint16_t lineIndex(int index) { return static_cast<std::uint16_t>(index); }

}  // namespace

int Compiler::here() const { return code_.count(); }

void Compiler::unexpected(Opcode op) { reporter_.reportUnexpected(op, severity::kLoadError); }

void Compiler::noArgument(const char* text) {
  if (!isBlank(text)) reporter_.report("Unexpected argument", severity::kLoadError);
}

void Compiler::unwind() {
  // The bottom entry stays whatever arrives: stray end lines and headers
  // in a headerless procedure would otherwise pop it, and every later line
  // of the load would find no stack.
  FlowStack& flow = flow_;
  while (!flow.empty() && !flow.atBottom()) {
    int kind = flow.fckind();
    flow.fcpop();
    if (isProcedureKind(kind)) return;
  }
}

void Compiler::emitExit(const char* prefix, const char* text, const char* suffix) {
  constexpr std::size_t kRoom = kTextSize - 1;
  char line[kRoom + 1];
  strcopy(line, prefix, kRoom);
  strappend(line, text, kRoom);
  strappend(line, suffix, kRoom);
  if (std::strlen(prefix) + std::strlen(text) + std::strlen(suffix) > kRoom) {
    reporter_.report("Prefixed string too long... truncated.", severity::kWarning);
  }
  code_.emitText(kExit, line);
}

void Compiler::openInit() {
  if (!flow_.fcpush(kInit, 0, 0)) return;
  code_.registerProcedure("*init__", here(), kProc);
  code_.emitText(kProc, "*init__");
}

void Compiler::topLevel(Opcode op) {
  FlowStack& flow = flow_;
  int kind = flow.fckind();
  if (kind == kNotyet) {
    if (op == kEndproc || op == kEndfunc) {
      unexpected(op);
      flow.fcsetkind(kAftsub);
    } else {
      openInit();
    }
  } else if (kind == kAftsub) {
    reporter_.report(build::kSmall
                            ? "Unreachable statement(s)."
                            : "Unreachable statement(s) found after proc/function end:",
                        severity::kLoadError);
    unexpected(op);
    // The stray lines that follow form a procedure without a header.
    if (op != kEndproc) flow.fcsetkind(kProc);
  }
}

void Compiler::compile(const StatementRecord& statement) {
  Opcode op = statement.opcode;
  const char* text = statement.text != nullptr ? statement.text : "";
  // Each rule looks at the top kind as it was when the statement arrived.
  int arrived = flow_.fckind();
  if (op != kProc && op != kNumfunc && op != kStrfunc && op != kR) topLevel(op);

  CodeArray& code = code_;
  switch (op) {
    case kIf: compileIf(text); return;
    case kElseif: case kElse: compileElse(op, arrived, text); return;
    case kEndif: compileEndif(arrived, text); return;
    case kThen: compileThen(text); return;
    case kLoop: compileLoop(text); return;
    case kLoopfor: compileLoopfor(text); return;
    case kLoopwhile: compileLoopwhile(text); return;
    case kUntil: case kEndloop: compileLoopEnd(op, arrived, text); return;
    case kMenu: compileMenu(text); return;
    case kOption: case kHelp: compileOption(op, arrived, text); return;
    case kEndmenu: compileEndmenu(arrived, text); return;
    case kProc: case kNumfunc: case kStrfunc: compileHeader(op, arrived, text); return;
    case kEndproc: case kEndfunc: compileEnd(op, arrived, text); return;
    case kXi:
      // The `r` line is the placeholder that `xi` fills at run time.
      code.emitText(kXi, text);
      code.emitText(kR, "");
      return;
    case kR:
      return;
    case kCh: case kCl: case kCe: case kDebug:
      code.emitText(op, "");
      noArgument(text);
      return;
    default:
      if (isInternal(op)) {
        unexpected(op);
      } else {
        code.emitText(op, text);
      }
      return;
  }
}

void Compiler::compileIf(const char* text) {
  int h = here();
  CodeArray& code = code_;
  code.emitText(kIf, text);
  code.emitLine(kRefend, 0);
  code.emitLine(kJf, 0);
  flow_.fcpush(kIf, lineIndex(h + 2), lineIndex(h + 1));
}

void Compiler::compileElse(Opcode op, int arrived, const char* text) {
  if (arrived != kIf) {
    unexpected(op);
    return;
  }
  int h = here();
  CodeArray& code = code_;
  FlowStack& flow = flow_;
  // The previous branch ends with a jump to `endif`; its pending `_jf`
  // now leads here.
  code.emitLine(kJendif, 0);
  code.setLineOperand(flow.fcfirst(), lineIndex(h + 1));
  if (op == kElseif) {
    code.emitText(kElseif, text);
    code.emitLine(kJf, 0);
    flow.fcsetfirst(lineIndex(h + 2));
  } else {
    flow.fcsetkind(kElse);
    noArgument(text);
  }
}

void Compiler::compileEndif(int arrived, const char* text) {
  int h = here();
  CodeArray& code = code_;
  FlowStack& flow = flow_;
  if (arrived == kIf) {
    code.setLineOperand(flow.fcfirst(), lineIndex(h));
  } else if (arrived != kElse) {
    unexpected(kEndif);
    return;
  }
  code.setLineOperand(flow.fcsecond(), lineIndex(h));
  code.emitLine(kEndif, 0);
  flow.fcpop();
  noArgument(text);
}

void Compiler::compileThen(const char* text) {
  // The large build takes `then` only right after an `if`; the small
  // build takes it anywhere.
  if (!build::kSmall) {
    int ifLine = here() - 3;
    if (ifLine < 0 || code_.opcodeAt(ifLine) != kIf) {
      unexpected(kThen);
      return;
    }
  }
  noArgument(text);
}

void Compiler::compileLoop(const char* text) {
  int h = here();
  FlowStack& flow = flow_;
  code_.emitLine(kLoop, 0);
  if (!flow.fcpush(kLoop, lineIndex(h + 1), lineIndex(h))) return;
  if (!isBlank(text)) {
    // 'loop 3 times': the count line comes first in every pass.
    flow.fcsetkind(kLoopcount);
    flow.fcsetfirst(lineIndex(h + 2));
    code_.emitText(kLoopcount, text);
  }
}

void Compiler::compileLoopfor(const char* text) {
  int h = here();
  CodeArray& code = code_;
  code.emitLine(kLoop, 0);
  if (!flow_.fcpush(kLoopfor, lineIndex(h + 1), lineIndex(h))) return;
  code.emitText(kLoopfor, text);

  Scanner& scanner = scanner_;
  if (!scanner.lxpush(text)) return;
  if (scanner.gettok() == token::kNumVariable) {
    char name[ScanContext::kNameSize];
    scanner.takename(name, ScanContext::kNameSize - 1);
    code.emitText(kLoopvar, name);
  } else {
    reporter_.reportBadArgument("loop for", severity::kLoadError);
  }
  scanner.lxpop();
}

void Compiler::compileLoopwhile(const char* text) {
  int h = here();
  code_.emitLine(kLoop, 0);
  if (!flow_.fcpush(kLoop, lineIndex(h + 1), lineIndex(h))) return;
  // The test at the top of each pass leaves the loop when it fails.
  emitExit("if not(", text, ")");
}

void Compiler::compileLoopEnd(Opcode op, int arrived, const char* text) {
  if (!isLoopKind(arrived)) {
    unexpected(op);
    return;
  }
  CodeArray& code = code_;
  FlowStack& flow = flow_;
  if (op == kUntil) emitExit("if ", text, "");
  int h = here();
  code.emitLine(kRepeats, 0);
  code.emitLine(kEndloop, 0);
  // The `loop` line learns where its loop ends.
  code.setLineOperand(flow.fcsecond(), lineIndex(h + 1));
  flow.fcpop();
  if (op == kEndloop) noArgument(text);
}

void Compiler::compileMenu(const char* text) {
  int h = here();
  code_.emitLine(kMenu, 0);
  flow_.fcpush(kMenu, 0, lineIndex(h));
  noArgument(text);
}

void Compiler::compileOption(Opcode op, int arrived, const char* text) {
  int h = here();
  CodeArray& code = code_;
  FlowStack& flow = flow_;
  if (arrived == kMenu) {
    flow.fcsetkind(kOption);
    code.emitLine(kFstopt, 0);
  } else if (arrived == kOption) {
    // The previous entry's body ends here; its `_refnxt` leads to this one.
    code.emitText(kExit, "");
    code.setLineOperand(flow.fcfirst(), lineIndex(h + 1));
  } else {
    unexpected(op);
    return;
  }
  code.emitText(op, text);
  code.emitLine(kRefnxt, 0);
  flow.fcsetfirst(lineIndex(h + 2));
  if (op == kHelp) noArgument(text);
}

void Compiler::compileEndmenu(int arrived, const char* text) {
  if (arrived != kOption) {
    unexpected(kEndmenu);
    return;
  }
  int h = here();
  CodeArray& code = code_;
  FlowStack& flow = flow_;
  code.emitText(kExit, "");
  code.emitText(kEndopt, text);
  code.emitLine(kEndmenu, 0);
  code.setLineOperand(flow.fcfirst(), lineIndex(h + 1));
  code.setLineOperand(flow.fcsecond(), lineIndex(h + 2));
  flow.fcpop();
}

void Compiler::compileHeader(Opcode op, int arrived, const char* text) {
  FlowStack& flow = flow_;
  CodeArray& code = code_;
  if (arrived == kInit) {
    // The statements before the first header end like a procedure.
    code.emitLine(kEndproc, 0);
    unwind();
  }
  if (arrived != kInit && arrived != kNotyet && arrived != kAftsub) {
    // A header inside a procedure or a block: its body still compiles.
    unexpected(op);
    unwind();
    flow.fcpush(op, 0, 0);
    return;
  }

  // The name: the '*' that recognition supplied and up to 20 name
  // characters.
  char name[Symbol::kNameSize] = {text[0], '\0'};
  if (text[0] != '\0') {
    const char* after = symbols_.namescan(text + 1, name + 1, SymbolTable::kNameLimit, false);
    if (isNameChar(*after)) {
      reporter_.reportText("Proc/function name too long: <%s>", name, severity::kLoadError);
    }
  }
  if (!flow.fcpush(op, 0, 0)) return;
  // The header's own line, after any `endproc` that closed `*init__`.
  code.registerProcedure(name, here(), op);
  code.emitText(op, text);
}

void Compiler::compileEnd(Opcode op, int arrived, const char* text) {
  bool matches = op == kEndproc
                     ? arrived == kProc || arrived == kInit
                     : arrived == kStrfunc || arrived == kNumfunc || arrived == kInit;
  if (matches) {
    code_.emitLine(op, 0);
  } else {
    unexpected(op);
  }
  unwind();
  flow_.fcsetkind(kAftsub);
  noArgument(text);
}

void Compiler::finish(std::int16_t loadState) {
  CodeArray& code = code_;
  flow_.fcreport();
  code.emitLine(kEndproc, 0);

  shared_.shellState =
      loadState == state::kLoad ? state::kResolveAfterLoad : state::kResolveAfterLoadAndRun;
  for (int index = 1; index < code.count(); ++index) {
    CodeLine* line = code.mutableAt(index);
    if (line->opcode != kUnknown) continue;
    resolvingLine_ = index;
    recognizer_.implicitCall(line->opcode, line->text);
  }
  resolvingLine_ = 0;
}

}  // namespace voq
