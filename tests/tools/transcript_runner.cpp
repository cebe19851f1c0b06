// Runs one transcript case against the real interpreter binaries.
//
// A case file has header lines, then sections:
//
//   # what the case shows (comments: lines starting with '#')
//   args: prog one two        command-line words; <dir> in a word stands
//                             for the absolute path of the working folder
//   cwd: sub                  run in this folder of the working folder
//   env: SCREENTYPE=ansi      one variable per line; the base environment
//   unset: PATH               is PATH=/usr/bin:/bin and nothing else
//   build: small              large (the default), small or both
//   status: 0                 the expected exit status (default 0)
//   copy: ../../examples/x.vql  a file copied into the working folder under
//                             its own name (path relative to the case file)
//   --- file prog.vql         a file put in the fresh working folder
//   --- file tool.sh executable  the same, which the owner may execute
//   --- stdin                 standard input (absent: empty input)
//   --- stdout                the exact expected standard output
//   --- written notes.txt     the exact bytes a file in the working folder
//                             must hold after the run
//
// Sections file, written and stdin end every line with a line feed. The stdout
// section joins its lines with line feeds and ends without one: the
// interpreter's output usually ends with its "*" prompt. An empty last
// line expects a final line feed. A section name followed by " escaped"
// takes the escapes \e \r \n \t \0 \\ \xHH, and \c at the end of a line
// drops the line break after it. In stdout, a line "<banner>" stands for
// the banner of the build under test (what it prints before its prompt),
// and "<id>" anywhere in a stdout line stands for an identification that
// differs from run to run: blanks, then one or more hexadecimal digits.
//
// Usage: transcript_runner LARGE SMALL CASEFILE

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Section {
  std::string kind;  // file, stdin, stdout
  std::string name;  // for files
  bool escaped = false;
  bool executable = false;
  std::vector<std::string> lines;
};

struct Case {
  std::vector<std::string> args;
  std::map<std::string, std::string> env{{"PATH", "/usr/bin:/bin"}};
  std::string build = "large";
  int status = 0;
  std::vector<Section> sections;
  std::vector<fs::path> copies;
  std::string cwd;  // relative to the working folder; empty: the folder itself
};

[[noreturn]] void fail(const std::string& why) {
  std::cerr << "transcript_runner: " << why << "\n";
  std::exit(2);
}

std::string trim(const std::string& text) {
  std::size_t b = text.find_first_not_of(" \t");
  if (b == std::string::npos) return "";
  std::size_t e = text.find_last_not_of(" \t\r");
  return text.substr(b, e - b + 1);
}

Case parse(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) fail("cannot read " + path);
  Case c;
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("---", 0) == 0) {
      std::istringstream words(line.substr(3));
      Section s;
      words >> s.kind;
      std::string word;
      while (words >> word) {
        if (word == "escaped") {
          s.escaped = true;
        } else if (word == "executable") {
          s.executable = true;
        } else {
          s.name = word;
        }
      }
      if (s.kind != "file" && s.kind != "written" && s.kind != "stdin" && s.kind != "stdout") {
        fail("unknown section " + line);
      }
      if ((s.kind == "file" || s.kind == "written") && s.name.empty()) {
        fail("a " + s.kind + " section needs a name");
      }
      c.sections.push_back(s);
      continue;
    }
    if (!c.sections.empty()) {
      c.sections.back().lines.push_back(line);
      continue;
    }
    if (trim(line).empty() || line[0] == '#') continue;
    std::size_t colon = line.find(':');
    if (colon == std::string::npos) fail("bad header line: " + line);
    std::string key = trim(line.substr(0, colon));
    std::string value = trim(line.substr(colon + 1));
    if (key == "args") {
      std::istringstream words(value);
      std::string word;
      while (words >> word) c.args.push_back(word);
    } else if (key == "env") {
      std::size_t eq = value.find('=');
      if (eq == std::string::npos) fail("env needs NAME=value: " + line);
      c.env[value.substr(0, eq)] = value.substr(eq + 1);
    } else if (key == "unset") {
      c.env.erase(value);
    } else if (key == "cwd") {
      c.cwd = value;
    } else if (key == "build") {
      c.build = value;
    } else if (key == "copy") {
      c.copies.push_back(fs::path(path).parent_path() / value);
    } else if (key == "status") {
      c.status = std::stoi(value);
    } else {
      fail("unknown header " + key);
    }
  }
  return c;
}

// Applies the escapes of an escaped section to one line; sets `joinNext`
// when the line ends in \c.
std::string unescape(const std::string& line, bool& joinNext) {
  std::string out;
  joinNext = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] != '\\' || i + 1 == line.size()) {
      out += line[i];
      continue;
    }
    char e = line[++i];
    switch (e) {
      case 'e': out += '\x1b'; break;
      case 'r': out += '\r'; break;
      case 'n': out += '\n'; break;
      case 't': out += '\t'; break;
      case '0': out += '\0'; break;
      case '\\': out += '\\'; break;
      case 'c':
        if (i + 1 == line.size()) {
          joinNext = true;
        } else {
          out += "\\c";
        }
        break;
      case 'x':
        if (i + 2 < line.size() && std::isxdigit(static_cast<unsigned char>(line[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(line[i + 2]))) {
          out += static_cast<char>(std::stoi(line.substr(i + 1, 2), nullptr, 16));
          i += 2;
        } else {
          out += "\\x";
        }
        break;
      default: out += '\\'; out += e; break;
    }
  }
  return out;
}

// The section's bytes: every line ends in a line feed unless it ends in \c
// (escaped sections) or it is the last line of stdout.
std::string body(const Section& s, const std::string& banner) {
  std::string out;
  for (std::size_t i = 0; i < s.lines.size(); ++i) {
    bool joinNext = false;
    std::string line = s.lines[i];
    if (s.kind == "stdout" && line == "<banner>") {
      out += banner;
      continue;
    }
    if (s.escaped) line = unescape(line, joinNext);
    out += line;
    bool last = i + 1 == s.lines.size();
    if (!joinNext && !(last && s.kind == "stdout")) out += '\n';
  }
  return out;
}

struct Result {
  std::string out;
  std::string err;
  int status = -1;
  bool timedOut = false;
};

void writeFile(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

Result run(const std::string& binary, const std::vector<std::string>& args,
           const std::map<std::string, std::string>& env, const fs::path& dir,
           const fs::path& stdinFile) {
  int outPipe[2], errPipe[2];
  if (pipe(outPipe) != 0 || pipe(errPipe) != 0) fail("pipe");
  pid_t pid = fork();
  if (pid < 0) fail("fork");
  if (pid == 0) {
    int in = open(stdinFile.c_str(), O_RDONLY);
    dup2(in, 0);
    dup2(outPipe[1], 1);
    dup2(errPipe[1], 2);
    close(outPipe[0]);
    close(errPipe[0]);
    if (chdir(dir.c_str()) != 0) _exit(125);
    std::vector<std::string> envText;
    for (const auto& [k, v] : env) envText.push_back(k + "=" + v);
    std::vector<char*> argv{const_cast<char*>(binary.c_str())};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (auto& e : envText) envp.push_back(e.data());
    envp.push_back(nullptr);
    execve(binary.c_str(), argv.data(), envp.data());
    _exit(127);
  }
  close(outPipe[1]);
  close(errPipe[1]);
  Result r;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
  int open = 2;
  while (open > 0) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now()).count();
    if (left <= 0) {
      r.timedOut = true;
      kill(pid, SIGKILL);
      break;
    }
    if (poll(fds, 2, static_cast<int>(left)) <= 0) continue;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP))) continue;
      char buf[4096];
      ssize_t n = read(fds[i].fd, buf, sizeof buf);
      if (n <= 0) {
        close(fds[i].fd);
        fds[i].fd = -1;
        --open;
      } else {
        (i == 0 ? r.out : r.err).append(buf, static_cast<std::size_t>(n));
      }
    }
  }
  int wstatus = 0;
  waitpid(pid, &wstatus, 0);
  if (WIFEXITED(wstatus)) r.status = WEXITSTATUS(wstatus);
  if (WIFSIGNALED(wstatus)) r.status = 128 + WTERMSIG(wstatus);
  return r;
}

std::string visible(const std::string& bytes) {
  std::string out;
  for (unsigned char ch : bytes) {
    if (ch == '\n') {
      out += "\\n\n";
    } else if (ch == '\x1b') {
      out += "\\e";
    } else if (ch == '\\') {
      out += "\\\\";
    } else if (ch < 0x20 || ch >= 0x7f) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", ch);
      out += hex;
    } else {
      out += static_cast<char>(ch);
    }
  }
  return out;
}

// What the build prints before its first prompt when given no input.
std::string bannerOf(const std::string& binary, const fs::path& root) {
  fs::path dir = root / "banner";
  fs::create_directories(dir);
  writeFile(root / "banner.in", "");
  Result r = run(binary, {}, {{"PATH", "/usr/bin:/bin"}}, dir, root / "banner.in");
  std::size_t star = r.out.rfind('*');
  return star == std::string::npos ? r.out : r.out.substr(0, star);
}

// Whether the output is the expected one, each "<id>" of the expected
// text matching blanks and hexadecimal digits.
bool sameOutput(const std::string& expected, const std::string& actual) {
  static const std::string kId = "<id>";
  std::size_t e = 0;
  std::size_t a = 0;
  for (;;) {
    std::size_t id = expected.find(kId, e);
    std::size_t literal = (id == std::string::npos ? expected.size() : id) - e;
    if (actual.compare(a, literal, expected, e, literal) != 0) return false;
    e += literal;
    a += literal;
    if (id == std::string::npos) return a == actual.size();
    e += kId.size();
    while (a < actual.size() && actual[a] == ' ') ++a;
    std::size_t digits = a;
    while (a < actual.size() && std::isxdigit(static_cast<unsigned char>(actual[a]))) ++a;
    if (a == digits) return false;
  }
}

bool check(const std::string& label, const std::string& binary, const Case& c,
           const fs::path& root) {
  fs::path dir = root / ("work-" + label);
  fs::create_directories(dir);
  std::string banner = c.sections.empty() ? "" : bannerOf(binary, root);
  std::string input;
  std::string expected;
  for (const Section& s : c.sections) {
    if (s.kind == "file") {
      writeFile(dir / s.name, body(s, banner));
      if (s.executable) fs::permissions(dir / s.name, fs::perms::owner_exec, fs::perm_options::add);
    }
    if (s.kind == "stdin") input += body(s, banner);
    if (s.kind == "stdout") expected += body(s, banner);
  }
  for (const fs::path& file : c.copies) {
    std::error_code failed;
    fs::copy_file(file, dir / file.filename(), failed);
    if (failed) fail("cannot copy " + file.string());
  }
  fs::path stdinFile = root / ("stdin-" + label);
  writeFile(stdinFile, input);
  std::vector<std::string> args = c.args;
  for (std::string& word : args) {
    for (std::size_t at; (at = word.find("<dir>")) != std::string::npos;) {
      word.replace(at, 5, fs::absolute(dir).string());
    }
  }
  fs::path cwd = dir / c.cwd;
  fs::create_directories(cwd);
  Result r = run(binary, args, c.env, cwd, stdinFile);
  bool same = sameOutput(expected, r.out);
  bool ok = !r.timedOut && same && r.status == c.status;
  if (!ok) {
    std::cout << "FAILED with the " << label << " build (" << binary << ")\n";
    if (r.timedOut) std::cout << "the interpreter did not finish within 20 s\n";
    if (r.status != c.status) {
      std::cout << "exit status " << r.status << ", expected " << c.status << "\n";
    }
    if (!same) {
      std::size_t at = 0;
      while (at < r.out.size() && at < expected.size() && r.out[at] == expected[at]) ++at;
      std::cout << "output differs at byte " << at << "\n--- expected\n" << visible(expected)
                << "\n--- actual\n" << visible(r.out) << "\n";
    }
    if (!r.err.empty()) std::cout << "--- stderr\n" << r.err << "\n";
  }
  for (const Section& s : c.sections) {
    if (s.kind != "written") continue;
    std::string want = body(s, banner);
    std::ifstream file(cwd / s.name, std::ios::binary);
    std::string got((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file && got == want) continue;
    ok = false;
    std::cout << "FAILED with the " << label << " build: the file " << s.name
              << (file ? " holds other bytes" : " was not written") << "\n--- expected\n"
              << visible(want) << "\n--- actual\n" << visible(got) << "\n";
  }
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) fail("usage: transcript_runner LARGE SMALL CASEFILE");
  Case c = parse(argv[3]);
  char pattern[] = "/tmp/voq-transcript-XXXXXX";
  if (!mkdtemp(pattern)) fail("mkdtemp");
  fs::path root = pattern;
  bool ok = true;
  if (c.build == "large" || c.build == "both") ok = check("large", argv[1], c, root) && ok;
  if (c.build == "small" || c.build == "both") ok = check("small", argv[2], c, root) && ok;
  if (c.build != "large" && c.build != "small" && c.build != "both") fail("unknown build " + c.build);
  std::error_code ignored;
  fs::remove_all(root, ignored);
  return ok ? 0 : 1;
}
