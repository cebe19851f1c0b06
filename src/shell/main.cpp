/*
 * Passes the words after the program name to start-up, then runs the shell loop.
 */
#include <string>
#include <vector>

#include "platform/host.h"
#include "shell/build_config.h"
#include "shell/interpreter.h"

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  voq::Host host(voq::build::kDataAreaBytes);
  voq::Interpreter interpreter(host);
  interpreter.shell.startUp(voq::Shell::splitTail(arguments));
  interpreter.shell.run();
}
