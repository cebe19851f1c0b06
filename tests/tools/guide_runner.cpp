// Runs every example of the user's guide, so the guide shows what VOQ does.
//
// The guide marks its examples with fenced blocks:
//
//   ```voq            a program; saved as prog.voq (which both programs
//                     find) and run as "prog"
//   ```voq lib.vql    a further file the next run needs (an include, data)
//   ```input          the lines typed while it runs (optional)
//   ```output         what the screen shows: the typed lines appear in it,
//                     each followed by its line break, as a terminal echoes
//                     them
//   ```session        typing at the "*" prompt without a program given on
//                     the command line (the files of the voq blocks before
//                     it are in its folder); the text after each "*" at the
//                     start of a line is what is typed, unless an input
//                     block gives every typed line
//
// Every voq block must be followed by its output or session. The banner and
// the line "One moment please... loading complete." are left out of an
// output; a block that begins with "One moment please... " shows the load
// itself (its messages). The final "*" prompt, shown when input ends, is
// left out of both.
//
// Words after "output" or "session" in the fence line:
//   NAME=value        an environment variable (upper-case NAME)
//   build=small       run voq-small (build=both: both programs)
//   status=N          the run ends with bye and this status; otherwise the
//                     run ends at the prompt with status 1 when the screen
//                     shows an error report and 0 if not
//   anything else     a command-line word after the program name
//
// Each example becomes a transcript case run by transcript_runner.
// Usage: guide_runner TRANSCRIPT_RUNNER LARGE SMALL GUIDE

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Block {
  std::string kind;                // voq, input, output, session, other
  std::vector<std::string> words;  // after the kind in the fence line
  std::vector<std::string> lines;
  int line = 0;                    // of the opening fence, 1-based
};

struct Example {
  std::vector<Block> files;
  const Block* input = nullptr;
  const Block* run = nullptr;
};

[[noreturn]] void fail(const std::string& why) {
  std::cerr << "guide_runner: " << why << "\n";
  std::exit(2);
}

std::vector<Block> readBlocks(const std::string& path) {
  std::ifstream in(path);
  if (!in) fail("cannot read " + path);
  std::vector<Block> blocks;
  std::string text;
  bool inside = false;
  int number = 0;
  while (std::getline(in, text)) {
    ++number;
    if (text.rfind("```", 0) != 0) {
      if (inside) blocks.back().lines.push_back(text);
      continue;
    }
    if (inside) {
      inside = false;
      continue;
    }
    inside = true;
    Block b;
    b.line = number;
    std::string word;
    for (std::size_t at = 3; at <= text.size(); ++at) {
      if (at == text.size() || text[at] == ' ') {
        if (!word.empty()) (b.kind.empty() ? b.kind : b.words.emplace_back()) = word;
        word.clear();
      } else {
        word += text[at];
      }
    }
    if (b.kind != "voq" && b.kind != "input" && b.kind != "output" && b.kind != "session") {
      b.kind = "other";
    }
    blocks.push_back(b);
  }
  if (inside) fail(path + ": a fenced block is not closed");
  return blocks;
}

std::vector<Example> gather(const std::vector<Block>& blocks, const std::string& path) {
  std::vector<Example> examples;
  Example pending;
  for (const Block& b : blocks) {
    auto where = path + ":" + std::to_string(b.line) + ": ";
    if (b.kind == "voq") {
      if (b.words.size() > 1) fail(where + "a voq block takes one file name at most");
      pending.files.push_back(b);
    } else if (b.kind == "input") {
      if (pending.input) fail(where + "two input blocks for one run");
      pending.input = &b;
    } else if (b.kind == "output" || b.kind == "session") {
      bool hasProgram = false;
      for (const Block& f : pending.files) hasProgram = hasProgram || f.words.empty();
      if (b.kind == "output" && !hasProgram) fail(where + "an output block without its program");
      pending.run = &b;
      examples.push_back(pending);
      pending = Example{};
    }
  }
  if (!pending.files.empty() || pending.input) {
    int line = pending.files.empty() ? pending.input->line : pending.files.front().line;
    fail(path + ":" + std::to_string(line) + ": an example without its output");
  }
  return examples;
}

// The typed lines: the input block, or for a session the text after each
// "*" that starts a line.
std::vector<std::string> typedLines(const Example& e) {
  if (e.input) return e.input->lines;
  std::vector<std::string> typed;
  if (e.run->kind == "session") {
    for (const std::string& line : e.run->lines) {
      if (!line.empty() && line[0] == '*') typed.push_back(line.substr(1));
    }
  }
  return typed;
}

// What the run writes when its input is not echoed: the screen with each
// typed line and its line break taken out, in order. A typed line is found
// as the end of the first screen line, from where the previous one was,
// that ends with it.
bool withoutEcho(const Example& e, std::string& out, std::string& why) {
  std::string screen;
  for (const std::string& line : e.run->lines) screen += line + "\n";
  std::size_t from = 0;
  for (const std::string& typed : typedLines(e)) {
    std::size_t found = std::string::npos;
    for (std::size_t end = screen.find('\n', from); end != std::string::npos;
         end = screen.find('\n', end + 1)) {
      if (end - from >= typed.size() && screen.compare(end - typed.size(), typed.size(), typed) == 0) {
        found = end - typed.size();
        break;
      }
    }
    if (found == std::string::npos) {
      why = "the typed line \"" + typed + "\" is not on the screen shown";
      return false;
    }
    screen.erase(found, typed.size() + 1);
    from = found;
  }
  out = screen;
  return true;
}

// An error report reads "Error (line N): ..." or "Error: ...", at the
// start of a line or after a prompt.
bool showsError(const std::string& text) {
  return text.find("Error (line ") != std::string::npos || text.find("Error: ") != std::string::npos;
}

std::string caseText(const Example& e, const std::string& piped, std::string& why) {
  std::string header;
  std::string args = e.run->kind == "output" ? "prog" : "";
  std::string status;
  for (const std::string& word : e.run->words) {
    std::size_t eq = word.find('=');
    std::string name = eq == std::string::npos ? "" : word.substr(0, eq);
    if (name == "build") {
      header += "build: " + word.substr(eq + 1) + "\n";
    } else if (name == "status") {
      status = word.substr(eq + 1);
    } else if (!name.empty() && name.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ_") == std::string::npos) {
      header += "env: " + word + "\n";
    } else {
      args += (args.empty() ? "" : " ") + word;
    }
  }
  if (!args.empty()) header += "args: " + args + "\n";
  std::string expected = piped;
  if (status.empty()) {
    header += std::string("status: ") + (showsError(piped) ? "1" : "0") + "\n";
    expected += "*";
  } else {
    header += "status: " + status + "\n";
  }
  if (e.run->kind == "output" && expected.rfind("One moment please... ", 0) != 0) {
    expected = "One moment please... loading complete.\n" + expected;
  }
  std::string text = header;
  auto section = [&](const std::string& name, const std::vector<std::string>& lines) {
    text += "--- " + name + "\n";
    for (const std::string& line : lines) {
      if (line.rfind("---", 0) == 0) why = "a line may not begin with ---";
      text += line + "\n";
    }
  };
  for (const Block& f : e.files) section("file " + (f.words.empty() ? "prog.voq" : f.words[0]), f.lines);
  section("stdin", typedLines(e));
  // The stdout section's lines are joined with line breaks; an empty last
  // line stands for a final one.
  text += "--- stdout\n<banner>\n" + expected;
  if (!expected.empty() && expected.back() == '\n') text += "\n";
  return text;
}

int runCase(const std::string& runner, const std::string& large, const std::string& small,
            const fs::path& caseFile) {
  pid_t pid = fork();
  if (pid < 0) fail("fork");
  if (pid == 0) {
    execl(runner.c_str(), runner.c_str(), large.c_str(), small.c_str(), caseFile.c_str(),
          static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) fail("usage: guide_runner TRANSCRIPT_RUNNER LARGE SMALL GUIDE");
  std::string guide = argv[4];
  std::vector<Block> blocks = readBlocks(guide);
  std::vector<Example> examples = gather(blocks, guide);
  char pattern[] = "/tmp/voq-guide-XXXXXX";
  if (!mkdtemp(pattern)) fail("mkdtemp");
  fs::path root = pattern;
  int failed = 0;
  for (std::size_t i = 0; i < examples.size(); ++i) {
    const Example& e = examples[i];
    std::string where = guide + ":" + std::to_string(e.run->line);
    std::string piped;
    std::string why;
    std::string text;
    if (withoutEcho(e, piped, why)) text = caseText(e, piped, why);
    if (!why.empty()) {
      std::cout << where << ": " << why << "\n";
      ++failed;
      continue;
    }
    fs::path caseFile = root / ("example-" + std::to_string(i) + ".vt");
    std::ofstream(caseFile) << text;
    std::cout.flush();
    if (runCase(argv[1], argv[2], argv[3], caseFile) != 0) {
      std::cout << "^^^ the example shown at " << where << "\n\n";
      ++failed;
    }
  }
  std::error_code ignored;
  fs::remove_all(root, ignored);
  std::cout << examples.size() - static_cast<std::size_t>(failed) << " of " << examples.size()
            << " examples of the guide run as shown\n";
  return failed == 0 && !examples.empty() ? 0 : 1;
}
