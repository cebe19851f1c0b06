// The built-in function table: one row per built-in function, in the order
// their labels are defined. A built-in is a label like a program's own
// functions, but with a negative value (its identifier) instead of a code
// line; a call that finds a negative label runs the row's function.
#pragma once

#include <cstdint>
#include <span>

#include "interp/builtin_functions.h"
#include "loader/opcodes.h"

namespace voq {

struct BuiltinRow {
  const char* name;         // with its '*'
  Opcode kind;              // opcode::kNumfunc or opcode::kStrfunc
  std::int16_t identifier;  // the label's value: negative, fixed for each function
  bool inSmallBuild;
  ArgumentClass arguments;
  BuiltinFunction function;
};

std::span<const BuiltinRow> builtinRows();

// The row whose label value is `identifier`; nullptr for any other value.
const BuiltinRow* builtinRow(int identifier);

// Reads the arguments of a call of the row's function (the call code 8 for
// `call`, 108 from an expression or a text), checks them by its class and
// prepares them in `call`; `name` is the called name as scanned. False
// after the report when they do not fit.
bool prepareBuiltinCall(Interpreter& in, const BuiltinRow& row, int code, const char* name,
                        BuiltinCall& call);

}  // namespace voq
