// The system commands that end the interpreter or start a load: `bye`,
// `load` and `run`. They act only through the shell state (or the exit),
// so a running program ends after the current line.
#pragma once

namespace voq {

class Interpreter;

void registerSystemCommands(Interpreter& in);

}  // namespace voq
