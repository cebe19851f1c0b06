// Evaluation: the built-in functions of this family. Not computed yet: each
// gives 0 and the empty text.
#include "interp/builtin_functions.h"

namespace voq {

std::int32_t builtinValue(Interpreter&, const Arguments&, TextBuffer&) { return 0; }

std::int32_t builtinIsnumexp(Interpreter&, const Arguments&, TextBuffer&) { return 0; }

std::int32_t builtinIsnumber(Interpreter&, const Arguments&, TextBuffer&) { return 0; }

std::int32_t builtinFinalEval(Interpreter&, const Arguments&, TextBuffer&) { return 0; }

std::int32_t builtinEscapeSymbols(Interpreter&, const Arguments&, TextBuffer&) { return 0; }

}  // namespace voq
