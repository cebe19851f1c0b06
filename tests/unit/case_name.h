// Readable names for the cases of table-driven tests: the case's place in
// its table, then its text with every symbol spelled as a word, so a
// failure reads "ExprTable.ValueAndMessages/Cases/03_100_slash_10_slash_5"
// and the name is the same in every build.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace voq {

inline std::string readableCaseName(std::size_t index, std::string_view text) {
  constexpr std::size_t kLongest = 48;
  static constexpr struct {
    char symbol;
    const char* word;
  } kWords[] = {
      {'+', "plus"},  {'-', "minus"}, {'*', "star"},   {'/', "slash"}, {'=', "eq"},
      {'<', "lt"},    {'>', "gt"},    {'(', "open"},   {')', "close"}, {'[', "lsq"},
      {']', "rsq"},   {'^', "caret"}, {'$', "dollar"}, {'#', "hash"},  {'.', "dot"},
      {'\\', "bs"},   {'"', "q"},     {',', "comma"},  {':', "colon"}, {'@', "at"},
      {'\t', "tab"},  {'\n', "nl"},   {'\r', "cr"},
  };
  static constexpr char kHex[] = "0123456789abcdef";
  std::string name = (index < 10 ? "0" : "") + std::to_string(index) + "_";
  auto separate = [&name] {
    if (name.back() != '_') name += '_';
  };
  for (char c : text) {
    if (name.size() >= kLongest) break;
    auto u = static_cast<unsigned char>(c);
    if ((u >= '0' && u <= '9') || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u == '_') {
      name += c;
      continue;
    }
    separate();
    if (c != ' ') {
      const char* word = nullptr;
      for (const auto& w : kWords) {
        if (w.symbol == c) word = w.word;
      }
      if (word != nullptr) {
        name += word;
      } else {  // any other byte by its value
        name += 'x';
        name += kHex[u >> 4];
        name += kHex[u & 15];
      }
      separate();
    }
  }
  while (name.back() == '_') name.pop_back();
  return name;
}

}  // namespace voq
