// Texts: the built-in functions of this family. Not computed yet: each
// gives 0 and the empty text.
#include "interp/builtin_functions.h"

namespace voq {

std::int32_t builtinAscii(Interpreter&, const Arguments&, TextBuffer&) { return 0; }

std::int32_t builtinChr(Interpreter&, const Arguments&, TextBuffer&) { return 0; }

std::int32_t builtinIndex(Interpreter&, const Arguments&, TextBuffer&) { return 0; }

std::int32_t builtinMid(Interpreter&, const Arguments&, TextBuffer&) { return 0; }

std::int32_t builtinStrlen(Interpreter&, const Arguments&, TextBuffer&) { return 0; }

}  // namespace voq
