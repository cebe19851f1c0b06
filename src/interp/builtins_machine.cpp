// The machine: the built-in functions of this family. Not computed yet: each
// gives 0 and the empty text.
#include "interp/builtin_functions.h"

namespace voq {

std::int32_t builtinKeypress(Interpreter&, const Arguments&, TextBuffer&) { return 0; }

std::int32_t builtinMemfree(Interpreter&, const Arguments&, TextBuffer&) { return 0; }

std::int32_t builtinPeek(Interpreter&, const Arguments&, TextBuffer&) { return 0; }

std::int32_t builtinEnvir(Interpreter&, const Arguments&, TextBuffer&) { return 0; }

}  // namespace voq
