#include "io/typed_answer.h"

#include "loader/line_reader.h"
#include "shell/interpreter.h"

namespace voq {

bool readAnswer(Interpreter& in, AnswerBuffer& answer) {
  bool gotLine = readLine(in.host, answer, static_cast<int>(kAnswerSize));
  if (!gotLine) answer[0] = '\0';
  in.strings.strescape(answer, kAnswerSize);
  return gotLine;
}

void reportEndOfInput(Interpreter& in, bool onOwnLine) {
  if (onOwnLine) in.host.write("\n");
  in.reporter.report("End of input", severity::kStop);
}

}  // namespace voq
