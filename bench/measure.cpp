// Runs one program and prints what it cost, measured from outside:
//   measure [-i INPUT] [-d FOLDER] -- PROGRAM ARGS...
// The program's standard input is INPUT (default /dev/null), its standard
// output a pipe that this helper drains and discards, its standard error
// /dev/null; it starts in FOLDER when given. Prints one line:
//   user_us sys_us wall_us max_rss_kb exit_status
// User and system time and the peak resident size come from getrusage of
// the child (wait4), so they cover the program alone.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

long long microseconds(const timeval& t) { return static_cast<long long>(t.tv_sec) * 1000000 + t.tv_usec; }

long long nowMicroseconds() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<long long>(t.tv_sec) * 1000000 + t.tv_nsec / 1000;
}

[[noreturn]] void fail(const char* what) {
  std::perror(what);
  std::exit(2);
}

}  // namespace

int main(int argc, char** argv) {
  const char* input = "/dev/null";
  const char* folder = nullptr;
  int at = 1;
  for (; at < argc && std::strcmp(argv[at], "--") != 0; ++at) {
    if (std::strcmp(argv[at], "-i") == 0 && at + 1 < argc) {
      input = argv[++at];
    } else if (std::strcmp(argv[at], "-d") == 0 && at + 1 < argc) {
      folder = argv[++at];
    } else {
      std::fprintf(stderr, "usage: measure [-i INPUT] [-d FOLDER] -- PROGRAM ARGS...\n");
      return 2;
    }
  }
  if (at + 1 >= argc) {
    std::fprintf(stderr, "usage: measure [-i INPUT] [-d FOLDER] -- PROGRAM ARGS...\n");
    return 2;
  }
  char** command = argv + at + 1;

  int out[2];
  if (pipe(out) != 0) fail("pipe");
  long long start = nowMicroseconds();
  pid_t child = fork();
  if (child < 0) fail("fork");
  if (child == 0) {
    int in = open(input, O_RDONLY);
    int null = open("/dev/null", O_WRONLY);
    if (in < 0 || null < 0) fail(input);
    dup2(in, 0);
    dup2(out[1], 1);
    dup2(null, 2);
    close(in);
    close(null);
    close(out[0]);
    close(out[1]);
    if (folder != nullptr && chdir(folder) != 0) fail(folder);
    execvp(command[0], command);
    fail(command[0]);
  }
  close(out[1]);
  static char buffer[1 << 16];
  while (read(out[0], buffer, sizeof buffer) > 0) {
  }
  close(out[0]);
  int status = 0;
  rusage usage{};
  if (wait4(child, &status, 0, &usage) != child) fail("wait4");
  long long wall = nowMicroseconds() - start;
  int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  std::printf("%lld %lld %lld %ld %d\n", microseconds(usage.ru_utime), microseconds(usage.ru_stime), wall,
              usage.ru_maxrss, code);
  return 0;
}
