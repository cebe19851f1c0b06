// The reporter: every warning and error of the system goes through here.
// It prints the message with a position and context taken from the shell
// state and then applies the severity. Nothing is thrown: the reporting
// code carries on, and a running program stops only because a severity
// changed the shell state.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace voq {

struct SharedState;
class Console;
class Host;

namespace severity {
inline constexpr int kWarning = 131;
inline constexpr int kLoadError = 133;    // prevents the run of a program being loaded
inline constexpr int kLoadErrorNoLine = 134;
inline constexpr int kStop = 135;         // stops the running program
inline constexpr int kFatal = 136;
}  // namespace severity

// Where the reporter finds positions and context lines. The execution
// engine, the code array, the loader and the compiler supply them; until a
// program can be loaded every answer is "none".
class ReportSources {
 public:
  virtual ~ReportSources() = default;
  // The program counter while running (the reporter shows it minus 1).
  virtual int programCounter() const { return 0; }
  // The code count while loading: the index the next code line receives.
  virtual int codeCount() const { return 0; }
  // The code line being resolved after a load.
  virtual int resolvingLine() const { return 0; }
  // The source line as it stands in the line buffer while loading.
  virtual std::string sourceLine() const { return {}; }
  // "Command %s, arg <%s>" for a code line.
  virtual std::string codeLineContext(int /*index*/) const { return {}; }
  // The display name of an opcode, from the keyword table.
  virtual std::string opcodeName(int opcode) const;
  // The kind of the top flow-control entry.
  virtual int topFlowKind() const { return 0; }
};

class Reporter {
 public:
  Reporter(SharedState& shared, Console& console, Host& host)
      : shared_(shared), console_(console), host_(host) {}

  // Set by the first error (133 or more) since start-up and never cleared:
  // the exit status at end of input tells a script that its program failed.
  bool errorSinceStartUp = false;

  // While one lives, every report below the fatal severity is dropped,
  // message and effect: the debugger evaluates a typed range this way, so
  // a bad answer can neither print an error nor stop a traced run.
  class Quiet {
   public:
    explicit Quiet(Reporter& reporter) : reporter_(reporter) { ++reporter_.quiet_; }
    ~Quiet() { --reporter_.quiet_; }
    Quiet(const Quiet&) = delete;
    Quiet& operator=(const Quiet&) = delete;

   private:
    Reporter& reporter_;
  };

  void setSources(const ReportSources* sources) { sources_ = sources ? sources : &none_; }

  void report(std::string_view message, int severity);
  void reportText(const char* format, std::string_view text, int severity);
  void reportNumber(const char* format, int number, int severity);
  void reportBadArgument(std::string_view what, int severity);
  void reportInternal(int number, int severity);
  void reportOutOfMemory(std::string_view routine, std::string_view detail);
  void reportSystemError(int code);
  void reportFailedStart(std::string_view what, bool outOfMemory);
  void reportUnexpected(int opcode, int severity);
  void reportOpenBlock(int kind);
  std::string codeLineContext(int index) const { return sources_->codeLineContext(index); }

  // Raises the maximum severity and applies the severity's effect, with
  // or without a message (the loader applies 133 silently).
  void applySeverity(int severity);

 private:
  int position() const;

  SharedState& shared_;
  Console& console_;
  Host& host_;
  ReportSources none_;
  const ReportSources* sources_ = &none_;
  int quiet_ = 0;
};

}  // namespace voq
