/*
 * Looks up variables in the process's own environment through getenv.
 */
#include <cstdlib>

#include "platform/environment.h"

namespace voq {

const char* PosixEnvironment::get(const char* name) const { return std::getenv(name); }

}  // namespace voq
