// The one pattern match of the `has` and `contains` operators and of menu
// answers: renders the subject, applies the case rule, reports a bad
// pattern and stores the captured parts in `$left`, `$match`, `$right`.
#pragma once

#include <cstddef>

namespace voq {

class Interpreter;

class Matcher {
 public:
  explicit Matcher(Interpreter& in) : in_(in) {}

  // True when `pattern` (used as given) occurs in `subject` (rendered
  // first). With `capture`, a match stores the text before, of and after
  // it; a failed match changes nothing. "Bad pattern" (135) gives false.
  bool match(const char* subject, const char* pattern, bool capture);

 private:
  void store(const char* name, const char* text, std::size_t length);

  Interpreter& in_;
};

}  // namespace voq
