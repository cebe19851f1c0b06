#include "interp/builtins.h"

#include <array>
#include <cstddef>

namespace voq {

namespace {

constexpr Opcode N = opcode::kNumfunc;
constexpr Opcode S = opcode::kStrfunc;

// In the order the labels are defined. The identifiers are the labels'
// values, which the debugger shows; they are fixed for each function.
constexpr BuiltinRow kRows[] = {
    {"*ascii", N, -5, true, builtinAscii},
    {"*existf", N, -110, true, builtinExistf},
    {"*index", N, -20, true, builtinIndex},
    {"*isnumber", N, -25, true, builtinIsnumber},
    {"*open", N, -35, true, builtinOpen},
    {"*strlen", N, -45, true, builtinStrlen},
    {"*value", N, -65, true, builtinValue},
    {"*chr", S, -10, true, builtinChr},
    {"*mid", S, -30, true, builtinMid},
    {"*escape_symbols", S, -55, true, builtinEscapeSymbols},
    {"*final_eval", S, -60, true, builtinFinalEval},
    {"*keypress", N, -120, true, builtinKeypress},
    {"*memfree", N, -125, true, builtinMemfree},
    {"*tell", N, -130, true, builtinTell},
    {"*date", S, -15, true, builtinDate},
    {"*envir", S, -105, true, builtinEnvir},
    {"*findpath", S, -115, true, builtinFindpath},
    {"*time", S, -50, true, builtinTime},
    {"*filesize", N, -170, false, builtinFilesize},
    {"*freesp", N, -185, false, builtinFreesp},
    {"*isnumexp", N, -195, false, builtinIsnumexp},
    {"*peek", N, -200, false, builtinPeek},
    {"*currdir", S, -155, false, builtinCurrdir},
    {"*currdriv", S, -160, false, builtinCurrdriv},
    {"*filetime", S, -175, false, builtinFiletime},
    {"*fileymdt", S, -180, false, builtinFileymdt},
    {"*volume", S, -190, false, builtinVolume},
};

// From a label value back to its row: the row index by minus the value.
constexpr std::size_t kLowestIdentifier = 200;
constexpr std::size_t kNoRow = sizeof kRows / sizeof kRows[0];

constexpr auto rowsByIdentifier() {
  std::array<std::size_t, kLowestIdentifier + 1> index{};
  index.fill(kNoRow);
  for (std::size_t row = 0; row < kNoRow; ++row) {
    index[static_cast<std::size_t>(-kRows[row].identifier)] = row;
  }
  return index;
}

constexpr auto kRowsByIdentifier = rowsByIdentifier();

constexpr bool identifiersDistinctAndNegative() {
  for (std::size_t row = 0; row < kNoRow; ++row) {
    int identifier = kRows[row].identifier;
    if (identifier >= 0 || -identifier > static_cast<int>(kLowestIdentifier)) return false;
    if (kRowsByIdentifier[static_cast<std::size_t>(-identifier)] != row) return false;
  }
  return true;
}

static_assert(identifiersDistinctAndNegative(),
              "every built-in needs its own negative identifier down to -200");

}  // namespace

std::span<const BuiltinRow> builtinRows() { return kRows; }

const BuiltinRow* builtinRow(int identifier) {
  if (identifier >= 0 || -identifier > static_cast<int>(kLowestIdentifier)) return nullptr;
  std::size_t row = kRowsByIdentifier[static_cast<std::size_t>(-identifier)];
  return row < kNoRow ? &kRows[row] : nullptr;
}

}  // namespace voq
