/*
 * Hands out the given input text in order through read. Building one clears any pending break, so
 * a Ctrl-C left from earlier cannot leak in.
 */
#include <cstring>
#include <utility>

#include "platform/terminal.h"

namespace voq {

ScriptedTerminal::ScriptedTerminal(std::string input) : input_(std::move(input)) {
  clearBreak();
}

long ScriptedTerminal::read(char* buffer, std::size_t size) {
  std::size_t n = input_.size() - inputPos_;
  if (n > size) n = size;
  std::memcpy(buffer, input_.data() + inputPos_, n);
  inputPos_ += n;
  return static_cast<long>(n);
}

}  // namespace voq
