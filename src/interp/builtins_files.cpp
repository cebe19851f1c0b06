// Files and disks: the built-in functions of this family. Not computed yet: each
// gives 0 and the empty text.
#include "interp/builtin_functions.h"

namespace voq {

std::int32_t builtinOpen(Interpreter&, const Arguments&, TextBuffer&) { return 0; }

std::int32_t builtinExistf(Interpreter&, const Arguments&, TextBuffer&) { return 0; }

std::int32_t builtinFindpath(Interpreter&, const Arguments&, TextBuffer&) { return 0; }

std::int32_t builtinTell(Interpreter&, const Arguments&, TextBuffer&) { return 0; }

std::int32_t builtinFilesize(Interpreter&, const Arguments&, TextBuffer&) { return 0; }

std::int32_t builtinFiletime(Interpreter&, const Arguments&, TextBuffer&) { return 0; }

std::int32_t builtinFileymdt(Interpreter&, const Arguments&, TextBuffer&) { return 0; }

std::int32_t builtinFreesp(Interpreter&, const Arguments&, TextBuffer&) { return 0; }

std::int32_t builtinVolume(Interpreter&, const Arguments&, TextBuffer&) { return 0; }

std::int32_t builtinCurrdir(Interpreter&, const Arguments&, TextBuffer&) { return 0; }

std::int32_t builtinCurrdriv(Interpreter&, const Arguments&, TextBuffer&) { return 0; }

}  // namespace voq
