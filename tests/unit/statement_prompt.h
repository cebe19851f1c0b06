// An interpreter started on a scripted host, running statements one at a
// time as the "*" prompt would: recognised, then dispatched once.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "test_budget.h"
#include "platform/host.h"
#include "shell/interpreter.h"

namespace voq::testing {

struct StatementPrompt {
  explicit StatementPrompt(std::string input = "", std::vector<std::string> words = {})
      : host(kTestBudget, std::move(input)), in(host) {
    in.shell.startUp(words);
    banner = host.captured().size();
  }

  void run(const char* statement) {
    std::strncpy(line, statement, sizeof line - 1);
    in.engine.dispatch(in.recognizer.recognise(line));
  }

  // What the statements wrote, without the banner.
  std::string output() const { return host.captured().substr(banner); }

  std::int32_t number(const char* name) { return in.symbols.sylookup(name)->value; }
  std::string text(const char* name) { return in.symbols.sylookup(name)->textOrEmpty(); }

  Host host;
  Interpreter in;
  std::size_t banner = 0;
  char line[256] = {};
};

}  // namespace voq::testing
