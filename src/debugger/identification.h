// How the debugger's listings identify a symbol entry, a code line or an
// argument text: by its memory address, folded to six hexadecimal digits
// so the columns of the listings keep their width on every host. The
// folded address stays the same for as long as the object lives.
#pragma once

#include <cstdint>

namespace voq {

inline unsigned long identification(const void* object) {
  return static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(object) & 0xFFFFFFu);
}

}  // namespace voq
