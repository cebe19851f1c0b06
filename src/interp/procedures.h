// Procedures and functions at run time: the `call` statement and the
// calls made from inside expressions and expanded strings, the header line
// that binds the arguments to the parameters, `declare`, `return`,
// `endproc` and `endfunc`, and the results the last function left.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/limits.h"
#include "expr/evaluator.h"
#include "loader/opcodes.h"

namespace voq {

class Interpreter;
struct SharedState;
class Reporter;
class Scanner;
class SymbolTable;
class FlowStack;
class Engine;
class Arguments;
struct TokenCache;

class Procedures : public ExpressionCalls {
 public:
  static constexpr std::size_t kResultSize = kTextSize;  // the string-result buffer holds 257 bytes
  // How much native stack the nested runs of one program may take before
  // a call is refused as out of memory. Every nested run also takes a
  // scanner context and a flow entry from the memory budget, which runs
  // out first (recursion takes at most about 1.5 KiB of native stack per
  // level, 4.5 KiB with the sanitizers, and the budget allows under 2000
  // levels); the allowance only stops runs whose lines nest deeply (many
  // parentheses around each recursive call). It leaves 2 MiB of the
  // host's usual 8 MiB for the deepest single line and for the frames
  // below the first call.
  static constexpr std::size_t kNativeStackAllowance = 6 * 1024 * 1024;

  Procedures(Interpreter& builtinContext, SharedState& shared, Reporter& reporter, Scanner& scanner,
             Evaluator& evaluator, SymbolTable& symbols, FlowStack& flow, Engine& engine,
             Arguments& arguments);
  Procedures(const Procedures&) = delete;
  Procedures& operator=(const Procedures&) = delete;

  // Calls the procedure or function named by the pending token: with
  // the code 8 for a `call` statement, 108 from an expression. The result
  // is the called function's result.
  std::int32_t call(int code);
  // The header line of a procedure or function (`proc`, `numfunc`,
  // `strfunc`): binds the arguments to the parameters.
  void header(Opcode op);
  void doReturn();
  void endproc();
  void declare();

  // A call from inside an expression: the pending token names the function.
  std::int32_t callInExpression() override;
  // The text left by the last function that returned (escaped form).
  const char* stringResult() const override { return resultText(); }
  bool keptArguments(TokenCache& cache, const KeptCall& call, std::int32_t* values) override;
  std::int32_t callKeptFunction(std::size_t name, int line, const KeptCall& call,
                                const std::int32_t* values) override;
  // Built-in functions leave their text here (at most 256 characters).
  void setStringResult(std::string_view text);

  // Calls the function whose reference begins the text (for the string
  // store's expansion): the number of characters the call took, up to its
  // closing parenthesis, and the text it left.
  bool callFromText(const char* reference, std::size_t& consumed, std::string_view& result);

  // The most native stack that nested calls have taken so far, in bytes.
  std::size_t deepestNativeStack() const { return deepestStack_; }
  void setNativeStackAllowance(std::size_t bytes) { stackAllowance_ = bytes; }

 private:
  // What a call found under the called name: a procedure or function of
  // the program (its code line), or a built-in function or an unknown name
  // already dealt with (line 0, the result, and whether a call was made).
  struct Callee {
    int line;
    std::int32_t result;
    bool called;
  };

  // A `call` line whose kept tokens `Arguments::keptCall` plans, calling
  // a procedure or function of the program that its kept name still
  // remembers, with arguments that evaluate as they are: called without
  // reading its tokens. False, with nothing done, otherwise.
  // The kept header of the procedure at `line` that a call of `count`
  // kept numeric arguments binds itself, or nullptr; and the run that
  // hands it the values.
  // In line in the calls that use it (procedures.cpp only).
  [[gnu::always_inline]] inline TokenCache* plainHeader(const KeptCall& call, int line);
  std::int32_t runBound(TokenCache& header, int line, const KeptCall& call, const std::int32_t* values);
  [[gnu::noinline]] bool callKept(TokenCache& cache, std::int32_t& result);
  [[gnu::always_inline]] inline std::int32_t runKept(std::size_t name, int line, const KeptCall& call,
                                                     const std::int32_t* values, bool statement);
  struct KeptBinding;
  // Reads the called name. Kept apart so that the name's buffer is not on
  // the native stack during the nested run.
  [[gnu::noinline]] Callee takeCallee(int code);
  // Runs the built-in function whose label value is `identifier` and
  // delivers its result.
  [[gnu::noinline]] std::int32_t callBuiltin(int code, const char* name, int identifier);
  [[gnu::noinline]] bool returnString();
  bool passKeptName(Opcode op);
  void declareVariable(const char* name);
  void clearResults();
  // The run returns, unless an error has already sent it to the prompt.
  void markReturned();
  // Whether the native stack in use has passed the allowance.
  bool nativeStackSpent();

  // The result as text; a numeric result is written out only when read.
  const char* resultText() const;
  void setNumberResult(std::int32_t number);

  // Handed to the built-in functions, which compose the subsystems; the
  // procedures reach nothing through it.
  Interpreter& builtinContext_;
  SharedState& shared_;
  Reporter& reporter_;
  Scanner& scanner_;
  Evaluator& evaluator_;
  SymbolTable& symbols_;
  FlowStack& flow_;
  Engine& engine_;
  Arguments& arguments_;
  mutable char stringResult_[kResultSize + 1] = {};
  mutable bool numberPending_ = false;
  std::int32_t pendingNumber_ = 0;
  std::uintptr_t stackBase_ = 0;
  std::size_t deepestStack_ = 0;
  std::size_t stackAllowance_ = kNativeStackAllowance;
};

void callStatement(Interpreter& in, Opcode op, std::uint16_t operand);     // call
void headerStatement(Interpreter& in, Opcode op, std::uint16_t operand);   // proc, numfunc, strfunc
void returnStatement(Interpreter& in, Opcode op, std::uint16_t operand);   // return
void endprocStatement(Interpreter& in, Opcode op, std::uint16_t operand);  // endproc
void endfuncStatement(Interpreter& in, Opcode op, std::uint16_t operand);  // endfunc
void declareStatement(Interpreter& in, Opcode op, std::uint16_t operand);  // declare

}  // namespace voq
