// The one pattern match of the `has` and `contains` operators and of menu
// answers: renders the subject, applies the case rule, reports a bad
// pattern and stores the captured parts in `$left`, `$match`, `$right`.
#pragma once

#include <cstddef>

namespace voq {

class Reporter;
class StringStore;
class Variables;
class Evaluator;

class Matcher {
 public:
  Matcher(Reporter& reporter, StringStore& strings, Variables& vars, Evaluator& evaluator)
      : reporter_(reporter), strings_(strings), vars_(vars), evaluator_(evaluator) {}

  // True when `pattern` (used as given) occurs in `subject` (rendered
  // first). With `capture`, a match stores the text before, of and after
  // it; a failed match changes nothing. "Bad pattern" (135) gives false.
  bool match(const char* subject, const char* pattern, bool capture);

 private:
  void store(const char* name, const char* text, std::size_t length);

  Reporter& reporter_;
  StringStore& strings_;
  Variables& vars_;
  Evaluator& evaluator_;
};

}  // namespace voq
