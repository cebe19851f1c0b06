#include "shell/interpreter.h"

namespace voq {

Interpreter::Interpreter(Host& hostLayer)
    : host(hostLayer), console(hostLayer), reporter(*this), shell(*this) {}

}  // namespace voq
