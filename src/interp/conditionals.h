// The if chain and the ends of blocks: `if`, `elseif`, `endif` and the
// jump lines that the compiler places around them, and the end lines of
// loops and menus. Each block keeps its state in the flow entry that its
// opening line pushed.
#pragma once

namespace voq {

class Interpreter;

// Installs the executors of `if`, `elseif`, `_refend`, `_jf`, `_jj`,
// `_jendif`, `endif`, `endloop` and `endmenu`.
void registerConditionals(Interpreter& in);

}  // namespace voq
