// The fuzz target: one input is a program file and the answers typed to
// it, separated by the first NUL byte (no NUL: a program and no answers).
// The interpreter is built afresh on the scripted host for every input and
// runs the program as `voq-large prog` would, then the answers at the
// prompt, until the end of input ends it. Whatever the input, it must end
// in an orderly way: a crash, a sanitizer report or a hang is a finding.
//
// Programs that loop without end are legitimate: a watchdog presses Ctrl-C
// when one input has run for kRunLimit, and the interpreter leaves as it
// does on Ctrl-C. Only a loop that never polls for Ctrl-C still hangs.

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/host.h"
#include "shell/build_config.h"
#include "shell/interpreter.h"

namespace {

constexpr auto kRunLimit = std::chrono::milliseconds(100);

// Where the program file is written; the runs work in a fresh folder so
// that the files a program writes stay there.
std::string workFolder;
std::string programPath;

std::atomic<std::int64_t> runStarted{0};  // steady-clock ticks; 0: no run

std::int64_t now() { return std::chrono::steady_clock::now().time_since_epoch().count(); }

void watchdog() {
  const std::int64_t limit = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                 kRunLimit).count();
  for (;;) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::int64_t started = runStarted.load();
    if (started != 0 && now() - started > limit) voq::Host::requestBreak();
  }
}

void setUp() {
  char folder[] = "/tmp/voq-fuzz-XXXXXX";
  if (mkdtemp(folder) == nullptr) {
    std::perror("voq fuzz: work folder");
    std::abort();
  }
  workFolder = folder;
  programPath = workFolder + "/prog.voq";
  std::atexit([] {
    std::error_code ignored;
    std::filesystem::remove_all(workFolder, ignored);
  });
  std::thread(watchdog).detach();
}

// One run of the interpreter, as the program's command line would start it.
void run(std::string answers) {
  voq::Host host(voq::build::kDataAreaBytes, std::move(answers));
  voq::Interpreter interpreter(host);
  runStarted = now();
  try {
    interpreter.shell.startUp({programPath});
    interpreter.shell.run();
  } catch (const voq::HostExit&) {
  }
  runStarted = 0;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setUp();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const char* text = reinterpret_cast<const char*>(data);
  const void* nul = std::memchr(text, '\0', size);
  std::size_t programSize = nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - text) : size;
  std::string answers = nul ? std::string(text + programSize + 1, size - programSize - 1) : "";

  std::FILE* program = std::fopen(programPath.c_str(), "wb");
  if (program == nullptr) return 0;
  std::fwrite(text, 1, programSize, program);
  std::fclose(program);

  // Only during the run: the fuzzer's own paths may be relative.
  int home = open(".", O_RDONLY | O_DIRECTORY);
  if (home < 0 || chdir(workFolder.c_str()) != 0) std::abort();
  run(std::move(answers));
  if (fchdir(home) != 0) std::abort();
  close(home);
  return 0;
}
