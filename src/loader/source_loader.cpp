#include "loader/source_loader.h"

#include <cstring>

#include "io/path_search.h"
#include "loader/line_reader.h"
#include "shell/build_config.h"
#include "shell/interpreter.h"
#include "vars/char_class.h"
#include "vars/text_ops.h"

namespace voq {

namespace {

// Each build tries its own extension first.
constexpr const char* kFirstExtension = build::kSmall ? ".vqs" : ".vql";
constexpr const char* kSecondExtension = ".voq";

}  // namespace

void SourceLoader::prepare() {
  closeAll();
  in_.shared.canRun = true;
  in_.recognizer.lastOpcode = opcode::kUnknown;
  in_.preprocessor.forgetConstants();
  in_.flow.fcreset();
  in_.code.reset();
  // Line 0 is a filler, so that index 0 can mean "no line".
  in_.code.emitText(opcode::kR, "");
  // This also removes the procedures of the previous program.
  in_.code.registerBuiltins();
  in_.scanner.lxclear();
  in_.symbols.sypop('v', level::kPrompt);
  in_.shared.linecount = 0;
  line_[0] = '\0';
}

bool SourceLoader::outOfMemory() const {
  return in_.shared.maxSeverity >= severity::kFatal;
}

void SourceLoader::loadProgram() {
  std::int16_t loadState = in_.shared.shellState;
  prepare();
  in_.console.typetext("One moment please... ");
  if (!openMainProgramFile()) return;
  while (!outOfMemory()) {
    char* line = nextSourceLine();
    if (line == nullptr || outOfMemory()) break;
    in_.compiler.compile(in_.recognizer.recognise(line));
  }
  if (outOfMemory()) {
    // The program cannot be completed: the load ends here and the program
    // will not run.
    closeAll();
    return;
  }
  in_.compiler.finish(loadState);
}

bool SourceLoader::openMainProgramFile() {
  depth_ = -1;
  std::string& name = in_.shell.programFile;
  for (;;) {
    in_.shared.maxSeverity = 0;
    in_.shared.canRun = true;
    if (name.empty()) {
      in_.host.write("Main program file?");
      char answer[kAnswerBuffer];
      if (!readLine(in_.host, answer, kAnswerBuffer)) answer[0] = '\0';
      name = answer;
      if (name.empty()) {
        // No name, no load: the program will not run.
        in_.reporter.applySeverity(severity::kLoadError);
        return false;
      }
    }
    if (openProgramFile(name.c_str(), &name)) return true;
    name.clear();
  }
}

bool SourceLoader::openProgramFile(const char* name, std::string* found) {
  if (depth_ >= kDeepestInclude) {
    in_.reporter.report("INCLUDEs nested too deep", severity::kLoadErrorNoLine);
    return false;
  }
  char path[kPathLimit + 1] = "";
  int result = pathsearch(in_.vars, in_.strings, name, 2, "", kFirstExtension, kSecondExtension,
                          PathAccess::kReadable, path);
  TextFile& file = files_[depth_ + 1];
  if (result == pathresult::kNotFound || !file.open(path)) {
    in_.reporter.reportText("Program file %s not found", name, severity::kLoadErrorNoLine);
    return false;
  }
  ++depth_;
  linesRead_[depth_] = 0;
  if (found != nullptr) *found = path;
  return true;
}

char* SourceLoader::nextSourceLine() {
  Preprocessor& preprocessor = in_.preprocessor;
  while (depth_ >= 0) {
    TextFile& file = files_[depth_];
    // At prep level 2 the file is taken as it stands.
    if (preprocessor.prepLevel >= 2 && readSourceLine(file, line_, kLineBuffer)) return line_;

    if (!readLogicalLine(file)) {
      // The file has ended; its pragmas end with it.
      preprocessor.endOfFile();
      // A file cut off at the bound is reported in both builds: loading
      // on without a word would run a program that is not all there.
      bool cutOff = linesRead_[depth_] > kMaxFileLines;
      if ((!build::kSmall && file.readError()) || cutOff) {
        in_.reporter.report("Unable to read file", severity::kStop);
        file.clearError();
      }
      file.close();
      --depth_;
      if (depth_ < 0) {
        in_.console.typeline("loading complete.");
        return nullptr;
      }
      continue;
    }

    if (preprocessor.prepLevel < 2) cutComment();
    if (line_[0] == '.') {
      preprocessor.preprocess(line_, kLineBuffer);
      followInclude();
    } else {
      preprocessor.substituteConstants(line_, kLineBuffer);
    }
    if (line_[0] != '\0') return line_;
  }
  return nullptr;
}

bool SourceLoader::readLogicalLine(TextFile& file) {
  if (!readNonEmptyLine(file, line_, kLineBuffer)) {
    line_[0] = '\0';
    return false;
  }
  // A final '+' joins the next non-empty line; "++" is kept as it is.
  char* part = line_;
  for (;;) {
    std::size_t length = std::strlen(part);
    if (length == 0 || part[length - 1] != '+') return true;
    if (length >= 2 && part[length - 2] == '+') return true;
    char* end = part + length - 1;
    *end = '\0';
    int room = static_cast<int>(line_ + kLineBuffer - end);
    if (room < 2 || !readNonEmptyLine(file, end, room)) return true;
    part = end;
  }
}

bool SourceLoader::readSourceLine(TextFile& file, char* into, int size) {
  if (linesRead_[depth_] > kMaxFileLines) return false;
  if (++linesRead_[depth_] > kMaxFileLines) {
    into[0] = '\0';
    return false;
  }
  bool read = readLine(file, into, size);
  // After the read, so that a Ctrl-C that ended a blocked read ends the
  // interpreter before the file is taken as ended.
  in_.host.breakPoll();
  return read;
}

bool SourceLoader::readNonEmptyLine(TextFile& file, char* into, int size) {
  for (;;) {
    if (!readSourceLine(file, into, size)) return false;
    char* start = into;
    while (isWhite(*start)) ++start;
    if (start != into) std::memmove(into, start, std::strlen(start) + 1);
    if (into[0] != '\0') return true;
  }
}

void SourceLoader::cutComment() {
  // A ';' right after white space starts a comment, quoted or not.
  if (line_[0] == ';') {
    line_[0] = '\0';
    return;
  }
  for (char* at = line_ + 1; *at != '\0'; ++at) {
    if (*at == ';' && isWhite(at[-1])) {
      *at = '\0';
      return;
    }
  }
}

void SourceLoader::followInclude() {
  constexpr std::size_t kDirective = sizeof ".include" - 1;
  if (!prefixmatch(line_, ".include")) return;
  char* name = line_ + kDirective;
  while (isWhite(*name)) ++name;
  undouble(name);
  // The blanks before a comment on the line are no part of the name.
  strtrim(name);
  openProgramFile(name);
  line_[0] = '\0';
}

void SourceLoader::closeAll() {
  for (TextFile& file : files_) file.close();
  depth_ = -1;
}

}  // namespace voq
