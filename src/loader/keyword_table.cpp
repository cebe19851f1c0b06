/*
 * Builds the large and the small keyword table at compile time from one row list, keeping each
 * build's rows in list order. lookup starts at the group of entries that share the word's first
 * letter and compares only entries of the same length. It stops early because names of equal
 * length ascend, and it never matches the internal names from internalStart_ on. opcodeName goes
 * the other way with a linear scan, so the first row of an opcode names it, for example "ch" for
 * kCh rather than "cls".
 */
#include "loader/keyword_table.h"

#include "shell/build_config.h"

namespace voq {

namespace {

using namespace opcode;

enum class In : unsigned char { kBoth, kLargeOnly, kSmallOnly };

struct Row {
  Keyword keyword;
  In in;
};

constexpr In B = In::kBoth;
constexpr In L = In::kLargeOnly;
constexpr In S = In::kSmallOnly;

// Both builds' keywords in table order; each build keeps the rows it has.
// The small build lacks the statements of the debugger, the variable save
// files, the editor and a few others, and all internal names but
// `_Unknown`; it has `stringfunc` in addition.
constexpr Row kRows[] = {
    {{"a", kA}, B}, {{"ah", kAh}, L}, {{"as", kAs}, B},
    {{"bye", kBye}, B},
    {{"c", kC}, B}, {{"ca", kCa}, B}, {{"call", kCall}, B}, {{"ce", kCe}, L}, {{"ch", kCh}, B},
    {{"cl", kCl}, B}, {{"close", kClose}, B}, {{"cls", kCh}, B}, {{"cs", kCs}, B},
    {{"debug", kDebug}, L}, {{"declare", kDeclare}, B}, {{"dir", kDir}, L},
    {{"edit", kEdit}, L}, {{"else", kElse}, B}, {{"elseif", kElseif}, B}, {{"endif", kEndif}, B},
    {{"endfunc", kEndfunc}, B}, {{"endfunction", kEndfunc}, B}, {{"endloop", kEndloop}, B},
    {{"endmenu", kEndmenu}, B}, {{"endproc", kEndproc}, B}, {{"endprocedure", kEndproc}, B}, {{"exit", kExit}, B},
    {{"foot", kFoot}, B},
    {{"help", kHelp}, B},
    {{"if", kIf}, B},
    {{"killf", kKillf}, B},
    {{"list", kList}, L}, {{"load", kLoad}, B}, {{"loop", kLoop}, B}, {{"loopfor", kLoopfor}, B},
    {{"loopwhile", kLoopwhile}, B},
    {{"menu", kMenu}, B},
    {{"numericfunction", kNumfunc}, B}, {{"numfunc", kNumfunc}, B}, {{"numfunction", kNumfunc}, B},
    {{"option", kOption}, B},
    {{"pause", kPause}, L}, {{"poke", kPoke}, L}, {{"proc", kProc}, B}, {{"procedure", kProc}, B},
    {{"r", kR}, B}, {{"read", kRead}, B}, {{"repeat", kRepeat}, B}, {{"repeats", kRepeats}, B},
    {{"return", kReturn}, B}, {{"rewind", kRewind}, B}, {{"run", kRun}, B},
    {{"seek", kSeek}, B}, {{"strfunc", kStrfunc}, B}, {{"strfunction", kStrfunc}, B}, {{"stringfunc", kStrfunc}, S},
    {{"stringfunction", kStrfunc}, B},
    {{"t", kT}, B}, {{"th", kTh}, B}, {{"then", kThen}, B}, {{"ts", kTs}, B}, {{"tsh", kTsh}, B},
    {{"until", kUntil}, B},
    {{"vnew", kVnew}, L}, {{"vrestore", kVrestore}, L}, {{"vsave", kVsave}, L},
    {{"wr", kWr}, B}, {{"write", kWr}, B},
    {{"xcall", kXcall}, B}, {{"xchain", kXchain}, B}, {{"xi", kXi}, B}, {{"xs", kXs}, B},
    // Internal names: never looked up, only shown.
    {{"_Unknown", kUnknown}, B}, {{"_aftsub", kAftsub}, L}, {{"_endopt", kEndopt}, L}, {{"_fstopt", kFstopt}, L},
    {{"_init", kInit}, L}, {{"_jendif", kJendif}, L}, {{"_jf", kJf}, L}, {{"_jj", kJj}, L},
    {{"_notyet", kNotyet}, L}, {{"_refend", kRefend}, L}, {{"_refnxt", kRefnxt}, L},
    {{"_loopvar", kLoopvar}, L}, {{"_loopcount", kLoopcount}, L},
};

// A kBoth row goes into both tables; the other two kinds go only into the table of their own
// build.
constexpr bool belongs(In in, bool small) {
  return in == In::kBoth || (small ? in == In::kSmallOnly : in == In::kLargeOnly);
}

// Counted at compile time so that entriesFor can size its std::array exactly; the same filter
// fills it, so next ends at the array's size.
constexpr std::size_t countFor(bool small) {
  std::size_t count = 0;
  for (const Row& row : kRows) count += belongs(row.in, small) ? 1 : 0;
  return count;
}

template <bool Small>
constexpr auto entriesFor() {
  std::array<Keyword, countFor(Small)> entries{};
  std::size_t next = 0;
  for (const Row& row : kRows) {
    if (belongs(row.in, Small)) entries[next++] = row.keyword;
  }
  return entries;
}

constexpr auto kLargeEntries = entriesFor<false>();
constexpr auto kSmallEntries = entriesFor<true>();
constexpr KeywordTable kLargeTable(kLargeEntries, true);
constexpr KeywordTable kSmallTable(kSmallEntries, false);

// lookup's early break depends on this order.
static_assert(kLargeTable.groupsOrdered() && kSmallTable.groupsOrdered(),
              "keywords of equal length must ascend within their group");

}  // namespace

// Both tables exist in every build; keywordTable picks one by build::kSmall, while large() and
// small() give either one.
const KeywordTable& KeywordTable::large() { return kLargeTable; }
const KeywordTable& KeywordTable::small() { return kSmallTable; }
const KeywordTable& keywordTable() { return build::kSmall ? kSmallTable : kLargeTable; }

Opcode KeywordTable::lookup(std::string_view word) const {
  // Only a word that starts with one of the kLetters lower-case letters from 'a' has a group; an
  // empty word, a capital or a digit gives kUnknown.
  if (word.empty() || word.front() < 'a' || word.front() >= 'a' + kLetters) {
    return opcode::kUnknown;
  }
  std::size_t i = letterIndex_[static_cast<std::size_t>(word.front() - 'a')];
  // A start at or past internalStart_ leaves no ordinary entry to compare.
  if (i >= internalStart_) return opcode::kUnknown;
  const char group = entries_[i].name.front();
  // The scan ends where the group's first letter changes or where the internal names begin. For
  // "cb" in the large table, "ca" compares lower at the second character and the scan goes on;
  // "ce" compares higher, so it breaks with kUnknown before "cs".
  for (; i < internalStart_ && entries_[i].name.front() == group; ++i) {
    std::string_view name = entries_[i].name;
    if (name.size() != word.size()) continue;
    std::size_t k = 0;
    while (k < name.size() && name[k] == word[k]) ++k;
    // k reaching the name's length means every character matched; the comparison is exact and
    // case-sensitive.
    if (k == name.size()) return entries_[i].opcode;
    // Entries of this length ascend: none further on can match.
    if (static_cast<unsigned char>(name[k]) > static_cast<unsigned char>(word[k])) break;
  }
  return opcode::kUnknown;
}

const char* KeywordTable::opcodeName(int op) const {
  if (op == opcode::kC && namesAssignment_) return "c (assign)";
  // kUnknown is answered before the scan, so its "_Unknown" row is not what this returns.
  if (op == opcode::kUnknown) return "(unknown)";
  for (const Keyword& entry : entries_) {
    if (entry.opcode == op) return entry.name.data();
  }
  // An opcode without a row in this table gives "Unknown".
  return "Unknown";
}

}  // namespace voq
