/*
 * Holds the table of built-in functions in label order and finds a row from its label's negative
 * value. A compile-time array indexed by minus the identifier (0 to 200) holds each row's index,
 * or kNoRow for an unused slot. A static_assert checks that every identifier is negative, no lower
 * than -200, and maps back to its own row, so two rows sharing a value fail to compile. builtinRow
 * checks the range before it reads the array.
 */
#include "interp/builtins.h"

#include <array>
#include <cstddef>

namespace voq {

namespace {

constexpr Opcode NF = opcode::kNumfunc;  // a numeric function
constexpr Opcode SF = opcode::kStrfunc;  // a string function

// The argument classes.
constexpr ArgumentClass Nil = ArgumentClass::kNone;
constexpr ArgumentClass Num = ArgumentClass::kNumber;
constexpr ArgumentClass NumText = ArgumentClass::kNumberOrText;
constexpr ArgumentClass Text = ArgumentClass::kText;
constexpr ArgumentClass Texts = ArgumentClass::kTwoTexts;
constexpr ArgumentClass NameMode = ArgumentClass::kNameAndMode;
constexpr ArgumentClass TextStartLen = ArgumentClass::kTextStartLength;
constexpr ArgumentClass Own = ArgumentClass::kOwnSyntax;

// In the order the labels are defined. The identifiers are the labels'
// values, which the debugger shows; they are fixed for each function.
constexpr BuiltinRow kRows[] = {
    {"*ascii", NF, -5, true, Text, builtinAscii},
    {"*existf", NF, -110, true, NameMode, builtinExistf},
    {"*index", NF, -20, true, Texts, builtinIndex},
    {"*isnumber", NF, -25, true, Text, builtinIsnumber},
    {"*open", NF, -35, true, NameMode, builtinOpen},
    {"*strlen", NF, -45, true, Text, builtinStrlen},
    {"*value", NF, -65, true, Text, builtinValue},
    {"*chr", SF, -10, true, Num, builtinChr},
    {"*mid", SF, -30, true, TextStartLen, builtinMid},
    {"*escape_symbols", SF, -55, true, Own, builtinEscapeSymbols},
    {"*final_eval", SF, -60, true, Text, builtinFinalEval},
    {"*keypress", NF, -120, true, Nil, builtinKeypress},
    {"*memfree", NF, -125, true, Nil, builtinMemfree},
    {"*tell", NF, -130, true, Num, builtinTell},
    {"*date", SF, -15, true, Nil, builtinDate},
    {"*envir", SF, -105, true, Text, builtinEnvir},
    {"*findpath", SF, -115, true, NameMode, builtinFindpath},
    {"*time", SF, -50, true, Nil, builtinTime},
    {"*filesize", NF, -170, false, Text, builtinFilesize},
    {"*freesp", NF, -185, false, Text, builtinFreesp},
    {"*isnumexp", NF, -195, false, Text, builtinIsnumexp},
    {"*peek", NF, -200, false, NumText, builtinPeek},
    {"*currdir", SF, -155, false, Nil, builtinCurrdir},
    {"*currdriv", SF, -160, false, Nil, builtinCurrdriv},
    {"*filetime", SF, -175, false, Text, builtinFiletime},
    {"*fileymdt", SF, -180, false, Text, builtinFileymdt},
    {"*volume", SF, -190, false, Text, builtinVolume},
};

// From a label value back to its row: the row index by minus the value.
constexpr std::size_t kLowestIdentifier = 200;
// The row count, one past the last index, so it marks the slots no row claims.
constexpr std::size_t kNoRow = sizeof kRows / sizeof kRows[0];

constexpr auto rowsByIdentifier() {
  // 201 slots, so that -200 (*peek) lands on index 200.
  std::array<std::size_t, kLowestIdentifier + 1> index{};
  index.fill(kNoRow);
  for (std::size_t row = 0; row < kNoRow; ++row) {
    // A row sharing an earlier row's identifier overwrites that row's slot here; the check below
    // then catches it.
    index[static_cast<std::size_t>(-kRows[row].identifier)] = row;
  }
  return index;
}

constexpr auto kRowsByIdentifier = rowsByIdentifier();

constexpr bool identifiersDistinctAndNegative() {
  for (std::size_t row = 0; row < kNoRow; ++row) {
    int identifier = kRows[row].identifier;
    if (identifier >= 0 || -identifier > static_cast<int>(kLowestIdentifier)) return false;
    // For example, if *ascii and a later row both used -5, slot 5 would hold the later row, and
    // this fails for *ascii's row 0.
    if (kRowsByIdentifier[static_cast<std::size_t>(-identifier)] != row) return false;
  }
  return true;
}

static_assert(identifiersDistinctAndNegative(),
              "every built-in needs its own negative identifier down to -200");

}  // namespace

std::span<const BuiltinRow> builtinRows() { return kRows; }

const BuiltinRow* builtinRow(int identifier) {
  // Values such as 0 or -201 give nullptr before any indexing; an unused value in range, such as
  // -1, finds kNoRow and also gives nullptr.
  if (identifier >= 0 || -identifier > static_cast<int>(kLowestIdentifier)) return nullptr;
  std::size_t row = kRowsByIdentifier[static_cast<std::size_t>(-identifier)];
  return row < kNoRow ? &kRows[row] : nullptr;
}

}  // namespace voq
