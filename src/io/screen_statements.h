// The statements that type text and control the screen: `t`, `th`, `ts`,
// `tsh`, `cls`/`ch`, `cl`, `ce`, `ca` and `foot`, each a thin layer over
// the console operations.
#pragma once

namespace voq {

class Interpreter;

// Installs the executors of the screen statements; called once by the
// interpreter's constructor.
void registerScreenStatements(Interpreter& in);

}  // namespace voq
