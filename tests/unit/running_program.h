// A compiled program with stand-in executors for the statements the
// engine tests need: headers, `endproc`, `t` (types its text), `call`
// (runs the named procedure), `a` (fails with severity 135), `th` (types
// the call depth), assignments (create the named variable at the call
// depth) and `load` (asks the shell to load).
#pragma once

#include <string>

#include "program_fixture.h"

namespace voq::testing {

inline const char* argumentText(Interpreter& in) { return in.scanner.top()->textStart; }

inline void headerStandIn(Interpreter& in, Opcode op, std::uint16_t) { in.flow.fcsetkind(op); }
inline void endprocStandIn(Interpreter& in, Opcode, std::uint16_t) {
  in.shared.shellState = state::kReturned;
}
inline void typeStandIn(Interpreter& in, Opcode, std::uint16_t) {
  in.console.typeline(argumentText(in));
}
inline void callStandIn(Interpreter& in, Opcode, std::uint16_t) {
  in.engine.runProcedure(opcode::kProc, in.symbols.sylabelline(argumentText(in)));
}
inline void failStandIn(Interpreter& in, Opcode, std::uint16_t) {
  in.reporter.report("boom", severity::kStop);
}
inline void depthStandIn(Interpreter& in, Opcode, std::uint16_t) {
  in.console.typeline("depth " + std::to_string(in.shared.callDepth));
}
inline void variableStandIn(Interpreter& in, Opcode, std::uint16_t) {
  in.symbols.sydefnum(argumentText(in), 1, in.shared.callDepth);
}
inline void loadStandIn(Interpreter& in, Opcode, std::uint16_t) { in.shared.shellState = state::kLoad; }

struct RunningProgram : CompiledProgram {
  explicit RunningProgram(std::initializer_list<const char*> lines, std::string input = "")
      : CompiledProgram(std::move(input)) {
    Engine& engine = in.engine;
    engine.install(opcode::kProc, headerStandIn);
    engine.install(opcode::kNumfunc, headerStandIn);
    engine.install(opcode::kEndproc, endprocStandIn);
    engine.install(opcode::kT, typeStandIn);
    engine.install(opcode::kCall, callStandIn);
    engine.install(opcode::kA, failStandIn);
    engine.install(opcode::kTh, depthStandIn);
    engine.install(opcode::kC, variableStandIn);
    engine.install(opcode::kLoad, loadStandIn);
    compile(lines);
    finish();
    in.shared.shellState = state::kPrompt;
  }

  void run(const char* procedure) {
    in.engine.runEntryPoint(in.symbols.sylabelline(procedure));
  }
};

}  // namespace voq::testing
