// External programs and DOS commands: `xchain`, `xcall`, `xs`, `dir`,
// `list`, and the two statements that act on the machine itself, `pause`
// and `poke`. Programs are found with the path search; command lines run
// through the command interpreter of the processes service.
#pragma once

#include <cstdint>

#include "loader/opcodes.h"

namespace voq {

class Interpreter;

// Runs a command line (escaped form, at most 256 characters) through the
// command interpreter: references are replaced, the text is cut to 123
// characters, and a command that cannot be run is reported.
void dosCommand(Interpreter& in, const char* command);

void xchainStatement(Interpreter& in, Opcode op, std::uint16_t operand);
void xcallStatement(Interpreter& in, Opcode op, std::uint16_t operand);
void xsStatement(Interpreter& in, Opcode op, std::uint16_t operand);
void dirStatement(Interpreter& in, Opcode op, std::uint16_t operand);
void listStatement(Interpreter& in, Opcode op, std::uint16_t operand);
void pauseStatement(Interpreter& in, Opcode op, std::uint16_t operand);
void pokeStatement(Interpreter& in, Opcode op, std::uint16_t operand);

}  // namespace voq
