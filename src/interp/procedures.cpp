#include "interp/procedures.h"

#include <cstring>

#include "base/shared_state.h"
#include "expr/evaluator.h"
#include "expr/scanner.h"
#include "expr/token_cache.h"
#include "interp/arguments.h"
#include "interp/builtins.h"
#include "interp/engine.h"
#include "interp/flow_stack.h"
#include "loader/code_array.h"
#include "platform/native_stack.h"
#include "shell/interpreter.h"
#include "shell/reporter.h"
#include "vars/char_class.h"
#include "vars/symbol_table.h"
#include "vars/text_ops.h"

namespace voq {

Procedures::Procedures(Interpreter& builtinContext, SharedState& shared, Reporter& reporter,
                       Scanner& scanner, Evaluator& evaluator, SymbolTable& symbols, FlowStack& flow,
                       Engine& engine, Arguments& arguments)
    : builtinContext_(builtinContext), shared_(shared), reporter_(reporter), scanner_(scanner),
      evaluator_(evaluator), symbols_(symbols), flow_(flow), engine_(engine), arguments_(arguments),
      stackBase_(native_stack::position()) {}

void callStatement(Interpreter& in, Opcode, std::uint16_t) {
  in.procedures.call(Arguments::kCallStatement);
}

void headerStatement(Interpreter& in, Opcode op, std::uint16_t) { in.procedures.header(op); }

void returnStatement(Interpreter& in, Opcode, std::uint16_t) { in.procedures.doReturn(); }

void endprocStatement(Interpreter& in, Opcode, std::uint16_t) { in.procedures.endproc(); }

void endfuncStatement(Interpreter& in, Opcode, std::uint16_t) {
  in.reporter.report("Reached end function without return", severity::kStop);
}

void declareStatement(Interpreter& in, Opcode, std::uint16_t) { in.procedures.declare(); }

// ---- calls

std::int32_t Procedures::callInExpression() { return call(Arguments::kCallInExpression); }

std::int32_t Procedures::call(int code) {
  if (code == Arguments::kCallStatement) {
    if (TokenCache* cache = scanner_.keptUnread()) {
      std::int32_t result = 0;
      if (callKept(*cache, result)) return result;
    }
  }
  Arguments& arguments = arguments_;
  int pendingLists = arguments.depth();
  Callee callee = takeCallee(code);
  std::int32_t result = callee.result;
  if (callee.line > 0) {
    if (nativeStackSpent()) {
      reporter_.reportOutOfMemory("parglist", "");
      return 0;
    }
    arguments.parglist(code);
    result = engine_.runProcedure(opcode::kProc, callee.line);
  }
  if (callee.called && code == Arguments::kCallStatement) scanner_.lxend();
  // Lists left above this one by a call that failed before its header
  // bound them go with this call.
  while (arguments.depth() > pendingLists) arguments.argpop();
  return result;
}

// What a kept call line hands over with the run when it has read the
// called procedure's header for it: the header's tokens and the argument
// values.
struct Procedures::KeptBinding final : HeaderBinding {
  KeptBinding(Procedures& to, TokenCache& tokens, int kind, const std::int32_t* list,
              std::size_t length)
      : procedures(to), header(tokens), op(kind), values(list), count(length) {}
  // What the header line does with the list: sets the run's kind, binds
  // the parameters and gives the list back.
  void bindHeader() override {
    procedures.flow_.fcsetkind(op);
    procedures.arguments_.bindHeader(header, values, count);
    bound = true;
  }
  Procedures& procedures;
  TokenCache& header;
  int op;
  const std::int32_t* values;
  std::size_t count;
  bool bound = false;
};

// The same steps as the token way below, in the same order: the name
// passed over, the native stack checked, the list pushed, the run, the end
// of the line. When the called procedure's header is kept and plain, and
// nothing the run takes before its binding can run out of memory, the list
// goes to the header as its values and the header line is not run;
// otherwise the header binds the list as usual.
bool Procedures::callKept(TokenCache& cache, std::int32_t& result) {
  Arguments& arguments = arguments_;
  const KeptCall* call = arguments.keptCall(cache, scanner_.top()->textStart);
  if (call == nullptr) return false;
  const SymbolHint& name = cache.tokens[0].symbol;
  if (!symbols_.syremembers(&name) || name.entry == nullptr) return false;
  int line = static_cast<std::int16_t>(name.entry->value);
  std::int32_t values[KeptCall::kMostArguments];
  if (line <= 0 || !arguments.keptValues(cache, *call, values)) return false;
  result = runKept(0, line, *call, values, true);
  return true;
}

// The header line of the procedure at `line` when a call of kept numeric
// arguments can bind it itself: kept and plain, not shown by the trace,
// and with room for everything the run takes before its binding. The call
// remembers the header it found while no code line changes.
TokenCache* Procedures::plainHeader(const KeptCall& call, int line) {
  std::size_t count = call.count;
  std::size_t runBytes = Scanner::kContextBytes + FlowStack::kEntryBytes + count * SymbolTable::kEntryBytes;
  if (engine_.tracing() || !arguments_.fits(Arguments::listBytes(count) + runBytes)) return nullptr;
  const CodeArray& code = engine_.code();
  TokenCache* header = call.header;
  if (header != nullptr && call.headerLine == line && call.headerEdits == code.edits()) {
    // Its name still finds the label of its kind.
    const SymbolHint& name = header->tokens[0].symbol;
    if (symbols_.syremembers(&name) && name.entry != nullptr &&
        name.entry->level == code.at(line).opcode) {
      return header;
    }
  }
  call.header = nullptr;
  if (line >= code.count()) return nullptr;
  const CodeLine& headerLine = code.at(line);
  TokenCache* kept = headerLine.tokens.get();
  Opcode op = headerLine.opcode;
  bool named = op == opcode::kProc || op == opcode::kNumfunc || op == opcode::kStrfunc;
  if (kept == nullptr || !named || !arguments_.keptHeader(*kept, op, count)) return nullptr;
  call.header = kept;
  call.headerLine = line;
  call.headerEdits = code.edits();
  return kept;
}

// Runs the procedure whose header `plainHeader` gave, the list handed to
// that header as its values; the scanner goes on after the call's list.
std::int32_t Procedures::runBound(TokenCache& header, int line, const KeptCall& call,
                                  const std::int32_t* values) {
  Arguments& arguments = arguments_;
  // `call` is not read once the run has begun: the run may move it.
  std::size_t count = call.count;
  arguments.takeList(count);
  scanner_.skipTo(call.end);
  KeptBinding binding(*this, header, engine_.code().at(line).opcode, values, count);
  std::int32_t result = engine_.runProcedure(opcode::kProc, line, &binding);
  // A run that stopped before its header leaves the list to the call.
  if (!binding.bound) arguments.giveList(count);
  return result;
}

bool Procedures::keptArguments(TokenCache& cache, const KeptCall& call, std::int32_t* values) {
  return arguments_.fits(Arguments::listBytes(call.count)) && arguments_.keptValues(cache, call, values);
}

// The same steps as the token way of `call`, in the same order: the name
// passed over, the native stack checked, the list pushed, the run; or the
// list handed to a plain kept header, as a kept call line hands it.
std::int32_t Procedures::callKeptFunction(std::size_t name, int line, const KeptCall& call,
                                          const std::int32_t* values) {
  return runKept(name, line, call, values, false);
}

// A kept call whose name is kept token `name`, of the procedure at `line`
// with its argument values: a call line (`statement`) ends its line after
// the run, before its lists go, as the token way does.
std::int32_t Procedures::runKept(std::size_t name, int line, const KeptCall& call, const std::int32_t* values,
                                 bool statement) {
  Arguments& arguments = arguments_;
  TokenCache* header = plainHeader(call, line);
  scanner_.skipTo(name + 1);
  if (nativeStackSpent()) {
    reporter_.reportOutOfMemory("parglist", "");
    return 0;
  }
  if (header != nullptr) {
    std::int32_t result = runBound(*header, line, call, values);
    if (statement) scanner_.lxend();
    return result;
  }
  int pendingLists = arguments.depth();
  arguments.pushKept(call, values);
  std::int32_t result = engine_.runProcedure(opcode::kProc, line);
  if (statement) scanner_.lxend();
  while (arguments.depth() > pendingLists) arguments.argpop();
  return result;
}

Procedures::Callee Procedures::takeCallee(int code) {
  Scanner& scanner = scanner_;
  // A kept name that still remembers the label of a procedure or function
  // of the program is passed over without reading it.
  std::size_t at = 0;
  if (TokenCache* cache = scanner.keptAhead(at)) {
    CachedToken& kept = cache->tokens[at];
    if ((kept.code == token::kBareName || kept.function) && symbols_.syremembers(&kept.symbol) &&
        kept.symbol.entry != nullptr) {
      int line = static_cast<std::int16_t>(kept.symbol.entry->value);
      if (line > 0) {
        scanner.skipTo(at + 1);
        return {line, 0, true};
      }
    }
  }
  token::Code first = scanner.gettok();
  // The '*' that recognition put in front of a `call` argument which is
  // no name ('call #x'): what follows it is not called, only named in the
  // message.
  bool afterStar = first == token::kMultiply;
  if (afterStar) {
    scanner.eattok();
    first = scanner.gettok();
  }
  // A bare name is a procedure's name without its '*'; any other token
  // brings its name as scanned (none for a number or a word operator).
  const char* scanned = scanner.top() != nullptr ? scanner.top()->name : "";
  bool bare = first == token::kBareName && !afterStar;
  char name[ScanContext::kNameSize];
  auto spell = [&] {
    if (bare) {
      name[0] = '*';
      strcopy(name + 1, scanned, SymbolTable::kNameLimit);
    } else {
      strcopy(name, scanned, SymbolTable::kNameLimit + 1);
    }
  };

  // Only '*' names are labels; a variable's name is unknown here. A name
  // kept with its line remembers its label, and is spelt out only when
  // the call needs it.
  const Symbol* label = nullptr;
  if (bare || scanned[0] == '*') {
    SymbolHint* hint = scanner.pendingHint();
    if (symbols_.syremembers(hint)) {
      label = hint->entry;
    } else if (bare) {
      spell();
      label = symbols_.sylookup(name, hint);
    } else {
      label = symbols_.sylookup(scanned, hint);
    }
  }
  int line = label != nullptr ? static_cast<std::int16_t>(label->value) : 0;
  if (line > 0) {
    scanner.eattok();
    return {line, 0, true};
  }
  spell();
  scanner.eattok();
  if (line == 0) {
    reporter_.reportText("Unknown proc/function name <%s>", name, severity::kStop);
    return {0, 0, false};
  }
  return {0, callBuiltin(code, name, line), true};
}

std::int32_t Procedures::callBuiltin(int code, const char* name, int identifier) {
  const BuiltinRow* row = builtinRow(identifier);
  if (row == nullptr) return 0;
  // A call whose arguments do not fit gives 0 and leaves the results of
  // the last function as they were.
  BuiltinCall builtin;
  if (!prepareBuiltinCall(builtinContext_, *row, code, name, builtin)) return 0;
  std::int32_t number = row->function(builtinContext_, builtin);
  if (row->kind == opcode::kStrfunc) {
    setStringResult(builtin.text);
  } else {
    setNumberResult(number);
  }
  return number;
}

bool Procedures::callFromText(const char* reference, std::size_t& consumed,
                              std::string_view& result) {
  Scanner& scanner = scanner_;
  if (!scanner.lxpush(reference)) return false;
  call(Arguments::kCallInExpression);
  consumed = scanner.lxoffset();
  scanner.lxpop();
  result = resultText();
  return true;
}

bool Procedures::nativeStackSpent() {
  std::uintptr_t here = native_stack::position();
  if (here > stackBase_) stackBase_ = here;
  std::size_t used = stackBase_ - here;
  if (used > deepestStack_) deepestStack_ = used;
  return used > stackAllowance_;
}

// ---- the header line

void Procedures::header(Opcode op) {
  // From here on `return` knows what kind of procedure it ends.
  flow_.fcsetkind(op);
  Scanner& scanner = scanner_;
  // The label's own name, whose token kind is the header's opcode.
  if (!passKeptName(op)) {
    if (scanner.gettok() != op) {
      reporter_.report("Bad or missing name in proc/function statement", severity::kStop);
      return;
    }
    // The call found the line through the label already: the name is passed.
    scanner.eattok();
  }
  arguments_.parbind();
  scanner.lxend();
}

// A kept name that still remembers its label, of the header's kind, is
// passed over without reading it.
bool Procedures::passKeptName(Opcode op) {
  Scanner& scanner = scanner_;
  std::size_t at = 0;
  TokenCache* cache = scanner.keptAhead(at);
  if (cache == nullptr) return false;
  CachedToken& name = cache->tokens[at];
  if (!name.function || !symbols_.syremembers(&name.symbol) || name.symbol.entry == nullptr ||
      name.symbol.entry->level != op) {
    return false;
  }
  scanner.skipTo(at + 1);
  return true;
}

// ---- returning

void Procedures::setNumberResult(std::int32_t number) {
  pendingNumber_ = number;
  numberPending_ = true;
}

const char* Procedures::resultText() const {
  if (numberPending_) {
    formatNumber(pendingNumber_, stringResult_);
    numberPending_ = false;
  }
  return stringResult_;
}

void Procedures::setStringResult(std::string_view text) {
  numberPending_ = false;
  std::size_t length = text.size() < kResultSize ? text.size() : kResultSize;
  std::memmove(stringResult_, text.data(), length);
  stringResult_[length] = '\0';
}

void Procedures::clearResults() {
  numberPending_ = false;
  stringResult_[0] = '\0';
  shared_.functionResult = 0;
}

void Procedures::markReturned() {
  std::int16_t& shellState = shared_.shellState;
  if (shellState == state::kRunning) shellState = state::kReturned;
}

void Procedures::doReturn() {
  Scanner& scanner = scanner_;
  bool returned = false;
  switch (flow_.fcprockind()) {
    case opcode::kNumfunc: {
      // Functions called by the expression leave their own results on
      // the way: the value is set once it is complete.
      std::int32_t value = 0;
      if (evaluator_.numexp(value, 0)) {
        shared_.functionResult = value;
        setNumberResult(value);
        returned = true;
      }
      break;
    }
    case opcode::kStrfunc:
      returned = returnString();
      break;
    case opcode::kProc:
      clearResults();
      returned = true;
      break;
    default:
      break;
  }
  if (!returned) {
    reporter_.reportBadArgument("return", severity::kStop);
    clearResults();
  }
  // A value after a procedure's `return` is extra text, reported at the
  // `return` line like every other error of the statement.
  scanner.lxend();
  markReturned();
}

// Kept apart so that its buffer is on the native stack only while a string
// function returns, not during every nested numeric call.
bool Procedures::returnString() {
  Scanner& scanner = scanner_;
  token::Code operand = scanner.gettok();
  if (!token::isStringOperand(operand)) return false;
  // Through a buffer of its own: a function called here writes the
  // string-result buffer too.
  char value[Evaluator::kStringSize + 1];
  evaluator_.strval(value);
  if (operand != token::kStrFunction) scanner.eattok();
  setStringResult(value);
  return true;
}

void Procedures::endproc() {
  // The end line carries a code-line index and no text (the load reports
  // anything written after it): there is nothing on it to read.
  clearResults();
  markReturned();
}

// ---- local variables

void Procedures::declare() {
  Scanner& scanner = scanner_;
  do {
    token::Code code = scanner.gettok();
    if (code != token::kNumVariable && code != token::kStrVariable) {
      reporter_.reportBadArgument("declare", severity::kStop);
      return;
    }
    char name[ScanContext::kNameSize];
    scanner.takename(name, SymbolTable::kNameLimit + 1);
    std::size_t length = std::strlen(name);
    char* digits = length > 3 ? name + length - 3 : name;
    if (length > 3 && isDigit(digits[0]) && isDigit(digits[1]) && isDigit(digits[2])) {
      // An array: the elements from the highest index down to 000.
      int highest = (digits[0] - '0') * 100 + (digits[1] - '0') * 10 + (digits[2] - '0');
      for (int index = highest; index >= 0; --index) {
        digits[0] = static_cast<char>('0' + index / 100);
        digits[1] = static_cast<char>('0' + index / 10 % 10);
        digits[2] = static_cast<char>('0' + index % 10);
        declareVariable(name);
      }
    } else {
      declareVariable(name);
    }
  } while (scanner.lxaccept(token::kComma));
  scanner.lxend();
}

// A new variable in front of any other of that name, even one of the same
// call depth.
void Procedures::declareVariable(const char* name) {
  int depth = shared_.callDepth;
  if (name[0] == '#') {
    symbols_.sydefnum(name, 0, depth);
  } else {
    symbols_.sydefstr(name, "", depth);
  }
}

}  // namespace voq
