// A text split where its references are, once: the stretches taken as
// written and the `$name` and `#name` references between them, each with
// its name and a hint of its entry. Expanding the text again then appends
// values instead of finding the references and making room for each.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/limits.h"
#include "vars/symbol_table.h"

namespace voq {

struct SplitPart {
  std::uint16_t from = 0;    // offset in the text
  std::uint16_t length = 0;  // characters as written
  bool reference = false;
  bool plain = false;  // a stretch without '\\', '$', '#' or '*'

  char name[Symbol::kNameSize] = {};  // a reference's name, sigil first
  SymbolHint hint;
};

struct SplitText {
  std::size_t length = 0;  // the whole text's
  std::vector<SplitPart> parts;
};

}  // namespace voq
