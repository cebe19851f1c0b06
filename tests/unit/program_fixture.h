// A program compiled from lines in memory, as a load would compile them,
// on a scripted host; and a listing of its code lines.
#pragma once

#include <cstring>
#include <initializer_list>
#include <string>

#include "test_budget.h"
#include "loader/keyword_table.h"
#include "platform/host.h"
#include "shell/interpreter.h"

namespace voq::testing {

struct CompiledProgram {
  explicit CompiledProgram(std::string input = "", std::size_t budget = kTestBudget)
      : host(budget, std::move(input)), in(host) {
    in.shared.shellState = state::kLoad;
    in.loader.prepare();
  }

  // Recognises and compiles each line, in the loader's line buffer, so the
  // context of a report is the line.
  void compile(std::initializer_list<const char*> lines) {
    for (const char* text : lines) {
      char* buffer = in.loader.lineBuffer();
      std::memset(buffer, 0, SourceLoader::kLineBuffer);
      std::strncpy(buffer, text, SourceLoader::kLineBuffer - 1);
      in.compiler.compile(in.recognizer.recognise(buffer));
    }
  }

  // The loader's end of file leaves the line buffer empty.
  void finish() {
    in.loader.lineBuffer()[0] = '\0';
    in.compiler.finish(state::kLoad);
  }

  // "index name operand" per line, one line each, from `first` to `last`.
  std::string listing(int first, int last) const {
    std::string out;
    for (int index = first; index <= last; ++index) {
      Opcode op = in.code.opcodeAt(index);
      out += std::to_string(index) + " " + opcodeName(op) + " ";
      out += hasLineOperand(op) ? std::to_string(in.code.lineOperandAt(index))
                                : std::string(in.code.textAt(index));
      out += "\n";
    }
    return out;
  }
  std::string listing(int first) const { return listing(first, in.code.count() - 1); }

  const std::string& output() const { return host.captured(); }

  Host host;
  Interpreter in;
};

}  // namespace voq::testing
