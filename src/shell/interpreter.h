// The interpreter: one object per subsystem, composed here. Every piece of
// run-time state belongs to one of these members, so a test can build a
// fresh interpreter on a scripted host.
#pragma once

#include "io/console.h"
#include "platform/host.h"
#include "shell/reporter.h"
#include "shell/shell.h"

namespace voq {

class Interpreter {
 public:
  explicit Interpreter(Host& host);
  Interpreter(const Interpreter&) = delete;
  Interpreter& operator=(const Interpreter&) = delete;

  Host& host;
  Console console;
  Reporter reporter;
  Shell shell;
};

}  // namespace voq
