// Loading a program: forget the previous one, find and open the program
// file, read it as logical lines (following `.include` lines into other
// files), cut comments, preprocess, and hand every line to recognition and
// the compiler.
#pragma once

#include <cstdint>
#include <string>

#include "base/limits.h"
#include "platform/text_file.h"

namespace voq {

class Interpreter;

class SourceLoader {
 public:
  static constexpr int kLineBuffer = static_cast<int>(kLineBufferSize);
  // The main file is at depth 0; includes may go two levels below it.
  static constexpr int kDeepestInclude = 2;
  // The answer to "Main program file?": 63 characters.
  static constexpr int kAnswerBuffer = 64;
  // Physical lines read from one file at most, 25 times the code lines a
  // program can hold: a file that never ends (a device, a line without
  // end, empty lines without end) is taken as unreadable beyond them.
  static constexpr long kMaxFileLines = 262144;

  // A load resets and drives nearly every subsystem in turn (the shell's
  // program name, the console, the reporter, the preprocessor, recognition,
  // the compiler, the code array, the flow stack, the symbol table, the
  // variables and the scanner), so it takes the interpreter as a whole.
  explicit SourceLoader(Interpreter& in) : in_(in) {}

  // The whole load, from the shell's loading states.
  void loadProgram();
  // Forgets the previous program and starts an empty code array.
  void prepare();

  // Opens the program file named by the shell (asking for a name when
  // there is none, and again after each name that is not found).
  bool openMainProgramFile();
  // Searches for `name` (as given, then with the default extensions) and
  // makes it the current file. `found` receives the name of the file
  // found.
  bool openProgramFile(const char* name, std::string* found = nullptr);
  // The next line for recognition, in the line buffer; nullptr at the end
  // of the main file.
  char* nextSourceLine();

  // The line buffer, as it stands: the context of load-time reports.
  const char* lineBuffer() const { return line_; }
  char* lineBuffer() { return line_; }
  int includeDepth() const { return depth_; }

 private:
  // Reads one physical line of the current file, noticing Ctrl-C and
  // the bound on its lines.
  bool readSourceLine(TextFile& file, char* into, int size);
  bool readLogicalLine(TextFile& file);
  bool readNonEmptyLine(TextFile& file, char* into, int size);
  void cutComment();
  void followInclude();
  // Whether an allocation failed: a load that ran out of memory stops.
  bool outOfMemory() const;
  void closeAll();

  Interpreter& in_;
  TextFile files_[kDeepestInclude + 1];
  long linesRead_[kDeepestInclude + 1] = {};
  int depth_ = -1;
  // One spare byte: a constant's value may reach one past the buffer for
  // a moment before the line is cut to kLineBuffer - 1 characters.
  char line_[kLineBuffer + 1] = {};
};

}  // namespace voq
