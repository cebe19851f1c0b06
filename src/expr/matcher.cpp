#include "expr/matcher.h"

#include <cstring>

#include "expr/evaluator.h"
#include "expr/pattern.h"
#include "shell/reporter.h"
#include "vars/string_store.h"
#include "vars/text_ops.h"
#include "vars/variables.h"

namespace voq {

namespace {
}  // namespace

bool Matcher::match(const char* subject, const char* pattern, bool capture) {
  char rendered[kTextSize + 1];
  strcopy(rendered, subject, kTextSize);
  strings_.strrender(rendered, kTextSize);
  std::size_t length = std::strlen(rendered);

  PatternSpan span;
  PatternResult result = findPattern({rendered, length}, pattern, !evaluator_.exactCase(), span);
  if (result == PatternResult::kBadPattern) {
    reporter_.report("Bad pattern", severity::kStop);
    return false;
  }
  bool found = result == PatternResult::kMatch;
  if (capture && pattern[0] == '\0') {
    // The empty pattern empties the captures, whatever the subject.
    store("$left", "", 0);
    store("$match", "", 0);
    store("$right", "", 0);
  } else if (found && capture) {
    store("$left", rendered, span.start);
    store("$match", rendered + span.start, span.end - span.start);
    store("$right", rendered + span.end, length - span.end);
  }
  return found;
}

// Captured text comes from outside the program: stored escaped, so its
// '$', '#' and '*' are never taken as references.
void Matcher::store(const char* name, const char* text, std::size_t length) {
  char part[kTextSize + 1];
  strcopy(part, text, length < kTextSize ? length : kTextSize);
  strings_.strescape(part, kTextSize);
  vars_.setstr(name, part);
}

}  // namespace voq
