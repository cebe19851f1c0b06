/*
 * Starts child processes with posix_spawn, waits for them, and turns the wait status into a
 * ChildEnd. runProgram and runCommand each build an argv whose first word is the program and pass
 * it to spawnAndWait. While the child runs, spawnAndWait ignores SIGINT and SIGQUIT in this
 * process, and it puts back the terminal mode afterwards through two scoped guards. The child
 * itself starts with default actions for the interrupt, quit, terminate and hangup signals.
 * Command text goes to COMSPEC when that is set, otherwise to /bin/sh with the DOS helper
 * functions placed before it. The scripted variant records each request as one line and answers
 * with the queued ends in order.
 */
#include "platform/processes.h"

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

// Passed to posix_spawn and posix_spawnp as the child's environment, so the child sees this
// process's variables.
extern char** environ;

namespace voq {

namespace {

// The two DOS words that the interpreter's own commands use ("type %s" for
// `list`, "ed %s" for `edit`), defined before every command run by the
// default command interpreter.
constexpr const char* kDosWords =
    "type() { cat -- \"$@\"; }\n"
    "ed() { if [ -n \"${VISUAL-}\" ]; then $VISUAL \"$@\"; "
    "elif [ -n \"${EDITOR-}\" ]; then $EDITOR \"$@\"; "
    "else command ed \"$@\"; fi; }\n";

// Spawned by its absolute path with searchPath false, so PATH plays no part in finding it.
constexpr const char* kDefaultInterpreter = "/bin/sh";

// Takes the string by value and returns it with every backslash turned into a slash, so
// "BIN\\X.EXE" becomes "BIN/X.EXE". Nothing else, not even a drive letter, is changed.
std::string hostPath(std::string path) {
  for (char& ch : path) {
    if (ch == '\\') ch = '/';
  }
  return path;
}

// Ctrl-C and Ctrl-\ go to the whole foreground group; while a child runs
// they are the child's business, as a shell's `system` leaves them.
class SignalsToChild {
 public:
  // The signals are ignored rather than blocked, and the previous actions are kept for the
  // destructor. While the child runs, the interpreter's own Ctrl-C handler can therefore neither
  // set the break flag nor exit on a second press.
  SignalsToChild() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGINT, &ignore, &savedInterrupt_);
    sigaction(SIGQUIT, &ignore, &savedQuit_);
  }
  // Puts the saved handlers back, so the interpreter handles Ctrl-C again only once spawnAndWait
  // is leaving.
  ~SignalsToChild() {
    sigaction(SIGINT, &savedInterrupt_, nullptr);
    sigaction(SIGQUIT, &savedQuit_, nullptr);
  }
  SignalsToChild(const SignalsToChild&) = delete;
  SignalsToChild& operator=(const SignalsToChild&) = delete;

 private:
  struct sigaction savedInterrupt_ {};
  struct sigaction savedQuit_ {};
};

// The terminal's mode as the interpreter had it (between reads: the normal
// mode), put back after the child, which may have left it in any mode.
class TerminalMode {
 public:
  // saved_ stays false when standard input is not a terminal or tcgetattr fails, and then the
  // destructor changes nothing.
  TerminalMode() { saved_ = isatty(STDIN_FILENO) == 1 && tcgetattr(STDIN_FILENO, &mode_) == 0; }
  ~TerminalMode() {
    // TCSADRAIN lets output already queued, such as the child's last lines, be sent before the
    // mode changes.
    if (saved_) tcsetattr(STDIN_FILENO, TCSADRAIN, &mode_);
  }
  TerminalMode(const TerminalMode&) = delete;
  TerminalMode& operator=(const TerminalMode&) = delete;

 private:
  termios mode_{};
  bool saved_ = false;
};

ChildEnd spawnAndWait(const std::string& program, const std::vector<std::string>& argv,
                      bool searchPath) {
  // The pointers point into argv's own strings, which outlive the spawn call. The trailing null
  // ends the list as exec requires.
  std::vector<char*> pointers;
  pointers.reserve(argv.size() + 1);
  for (const std::string& word : argv) pointers.push_back(const_cast<char*>(word.c_str()));
  pointers.push_back(nullptr);

  // As locals these guards are destroyed in reverse order on every return path, spawn failures
  // included: the signal actions come back first, then the terminal mode.
  TerminalMode terminal;
  SignalsToChild signals;
  posix_spawnattr_t attributes;
  // A failed attribute init is reported as a lack of memory.
  if (posix_spawnattr_init(&attributes) != 0) return ChildEnd::notStarted(true);
  // An ignored disposition would be inherited across exec, so these four signals are reset to
  // default in the child. Otherwise Ctrl-C could not stop it.
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGINT);
  sigaddset(&defaults, SIGQUIT);
  sigaddset(&defaults, SIGTERM);
  sigaddset(&defaults, SIGHUP);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);

  pid_t child = 0;
  int failed = searchPath
                   ? posix_spawnp(&child, program.c_str(), nullptr, &attributes, pointers.data(), environ)
                   : posix_spawn(&child, program.c_str(), nullptr, &attributes, pointers.data(), environ);
  posix_spawnattr_destroy(&attributes);
  // ENOMEM or EAGAIN, the latter such as a process limit, is reported as out of memory. Any other
  // spawn error is a plain not-started.
  if (failed != 0) return ChildEnd::notStarted(failed == ENOMEM || failed == EAGAIN);

  int status = 0;
  // A signal that cuts the wait short only restarts it. Any other wait failure is reported as not
  // started.
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return ChildEnd::notStarted(false);
  }
  // Only SIGINT counts as interrupted, so a child killed by SIGTERM gives signalled(false).
  if (WIFSIGNALED(status)) return ChildEnd::signalled(WTERMSIG(status) == SIGINT);
  return ChildEnd::exited(WIFEXITED(status) ? WEXITSTATUS(status) : 0);
}

}  // namespace

// For example, "sh -c nosuch" exiting 127 counts as failed, while a command that exits 1 has only
// reported its own result.
bool commandFailed(const ChildEnd& end) {
  return end.kind == ChildEnd::Kind::kNotStarted ||
         (end.kind == ChildEnd::Kind::kExited && (end.exitCode == 126 || end.exitCode == 127));
}

// For example, "my file" becomes 'my file', and "it's" becomes 'it'\''s': the quote is closed, an
// escaped quote follows, and the quote reopens. An empty name becomes '' so that it still counts
// as a word.
std::string commandWord(std::string_view dosName) {
  std::string name = hostPath(std::string(dosName));
  auto plain = [](char ch) {
    return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') ||
           std::string_view("-_./+,:@%=").find(ch) != std::string_view::npos;
  };
  bool quote = name.empty();
  for (char ch : name) quote = quote || !plain(ch);
  if (!quote) return name;
  std::string word = "'";
  for (char ch : name) {
    if (ch == '\'') {
      word += "'\\''";
    } else {
      word += ch;
    }
  }
  return word + "'";
}

// The empty name is rejected before stat. stat follows symbolic links, and a directory fails
// S_ISREG even when its execute bit is set.
bool isExecutableFile(const char* path) {
  std::string name = hostPath(path);
  struct stat info;
  return !name.empty() && stat(name.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
         access(name.c_str(), X_OK) == 0;
}

// argv[0] is the converted path. With no PATH search, a relative path is resolved against the
// current directory.
ChildEnd PosixProcesses::runProgram(const std::string& path, const std::vector<std::string>& arguments) {
  std::string program = hostPath(path);
  std::vector<std::string> argv{program};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  return spawnAndWait(program, argv, false);
}

// A set, non-empty COMSPEC is looked up through PATH by posix_spawnp, so a bare name works. An
// empty COMSPEC falls back to the default interpreter.
ChildEnd PosixProcesses::runCommand(const std::string& text) {
  const char* comspec = std::getenv("COMSPEC");
  if (comspec != nullptr && *comspec != '\0') {
    std::string program = hostPath(comspec);
    return spawnAndWait(program, {program, "-c", text}, true);
  }
  // Adding the const char* to the std::string yields one script whose first lines define type and
  // ed, so the command text can call them.
  return spawnAndWait(kDefaultInterpreter, {kDefaultInterpreter, "-c", kDosWords + text}, false);
}

// ------------------------------------------------------------ scripted

ChildEnd ScriptedProcesses::next() {
  // An empty queue answers with exit 0, so a test queues only the ends it cares about.
  if (ends_.empty()) return ChildEnd::exited(0);
  ChildEnd end = ends_.front();
  ends_.pop_front();
  return end;
}

ChildEnd ScriptedProcesses::runProgram(const std::string& path,
                                       const std::vector<std::string>& arguments) {
  // Path "A" with arguments {"x","y"} gives "program A x|y"; with no arguments it gives "program
  // A".
  std::string request = "program " + path;
  for (std::size_t i = 0; i < arguments.size(); ++i) request += (i == 0 ? " " : "|") + arguments[i];
  requests_.push_back(request);
  return next();
}

ChildEnd ScriptedProcesses::runCommand(const std::string& text) {
  requests_.push_back("command " + text);
  return next();
}

}  // namespace voq
