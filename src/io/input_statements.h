// The statements that give variables their values: `a` and `ah` accept a
// typed line, `as` a single key, `c` and `cs` (and every line beginning
// with '#' or '$') assign.
#pragma once

namespace voq {

class Interpreter;

// Installs the executors of `a`, `ah`, `as`, `c` and `cs`; called once by
// the interpreter's constructor.
void registerInputStatements(Interpreter& in);

}  // namespace voq
