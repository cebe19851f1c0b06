#include "loader/keyword_table.h"

#include "shell/build_config.h"

namespace voq {

namespace {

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
    {{"a", 2}, B}, {{"ah", 36}, L}, {{"as", 3}, B},
    {{"bye", 4}, B},
    {{"c", 6}, B}, {{"ca", 7}, B}, {{"call", 8}, B}, {{"ce", 37}, L}, {{"ch", 9}, B},
    {{"cl", 10}, B}, {{"close", 12}, B}, {{"cls", 9}, B}, {{"cs", 11}, B},
    {{"debug", 39}, L}, {{"declare", 61}, B}, {{"dir", 42}, L},
    {{"edit", 43}, L}, {{"else", 71}, B}, {{"elseif", 72}, B}, {{"endif", 85}, B},
    {{"endfunc", 86}, B}, {{"endfunction", 86}, B}, {{"endloop", 87}, B},
    {{"endmenu", 88}, B}, {{"endproc", 89}, B}, {{"endprocedure", 89}, B}, {{"exit", 74}, B},
    {{"foot", 13}, B},
    {{"help", 75}, B},
    {{"if", 76}, B},
    {{"killf", 16}, B},
    {{"list", 46}, L}, {{"load", 17}, B}, {{"loop", 90}, B}, {{"loopfor", 69}, B},
    {{"loopwhile", 18}, B},
    {{"menu", 91}, B},
    {{"numericfunction", 77}, B}, {{"numfunc", 77}, B}, {{"numfunction", 77}, B},
    {{"option", 78}, B},
    {{"pause", 48}, L}, {{"poke", 49}, L}, {{"proc", 79}, B}, {{"procedure", 79}, B},
    {{"r", 65}, B}, {{"read", 21}, B}, {{"repeat", 80}, B}, {{"repeats", 98}, B},
    {{"return", 81}, B}, {{"rewind", 22}, B}, {{"run", 23}, B},
    {{"seek", 24}, B}, {{"strfunc", 82}, B}, {{"strfunction", 82}, B}, {{"stringfunc", 82}, S},
    {{"stringfunction", 82}, B},
    {{"t", 25}, B}, {{"th", 27}, B}, {{"then", 66}, B}, {{"ts", 28}, B}, {{"tsh", 29}, B},
    {{"until", 30}, B},
    {{"vnew", 52}, L}, {{"vrestore", 1}, L}, {{"vsave", 53}, L},
    {{"wr", 31}, B}, {{"write", 31}, B},
    {{"xcall", 33}, B}, {{"xchain", 32}, B}, {{"xi", 67}, B}, {{"xs", 34}, B},
    // Internal names: never looked up, only shown.
    {{"_Unknown", 83}, B}, {{"_aftsub", 105}, L}, {{"_endopt", 73}, L}, {{"_fstopt", 92}, L},
    {{"_init", 106}, L}, {{"_jendif", 93}, L}, {{"_jf", 94}, L}, {{"_jj", 95}, L},
    {{"_notyet", 107}, L}, {{"_refend", 96}, L}, {{"_refnxt", 97}, L},
    {{"_loopvar", 70}, L}, {{"_loopcount", 68}, L},
};

constexpr bool belongs(In in, bool small) {
  return in == In::kBoth || (small ? in == In::kSmallOnly : in == In::kLargeOnly);
}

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

static_assert(kLargeTable.groupsOrdered() && kSmallTable.groupsOrdered(),
              "keywords of equal length must ascend within their group");

}  // namespace

const KeywordTable& KeywordTable::large() { return kLargeTable; }
const KeywordTable& KeywordTable::small() { return kSmallTable; }
const KeywordTable& keywordTable() { return build::kSmall ? kSmallTable : kLargeTable; }

Opcode KeywordTable::lookup(std::string_view word) const {
  if (word.empty() || word.front() < 'a' || word.front() >= 'a' + kLetters) {
    return opcode::kUnknown;
  }
  std::size_t i = letterIndex_[static_cast<std::size_t>(word.front() - 'a')];
  if (i >= internalStart_) return opcode::kUnknown;
  const char group = entries_[i].name.front();
  for (; i < internalStart_ && entries_[i].name.front() == group; ++i) {
    std::string_view name = entries_[i].name;
    if (name.size() != word.size()) continue;
    std::size_t k = 0;
    while (k < name.size() && name[k] == word[k]) ++k;
    if (k == name.size()) return entries_[i].opcode;
    // Entries of this length ascend: none further on can match.
    if (static_cast<unsigned char>(name[k]) > static_cast<unsigned char>(word[k])) break;
  }
  return opcode::kUnknown;
}

const char* KeywordTable::opcodeName(int op) const {
  if (op == opcode::kC && namesAssignment_) return "c (assign)";
  if (op == opcode::kUnknown) return "(unknown)";
  for (const Keyword& entry : entries_) {
    if (entry.opcode == op) return entry.name.data();
  }
  return "Unknown";
}

}  // namespace voq
