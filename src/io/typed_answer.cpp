/*
 * Reads one typed answer as escaped text and reports the end of input.
 */
#include "io/typed_answer.h"

#include "loader/line_reader.h"
#include "platform/host.h"
#include "shell/reporter.h"
#include "vars/string_store.h"

namespace voq {

bool readAnswer(Host& host, StringStore& strings, AnswerBuffer& answer) {
  bool gotLine = readLine(host, answer, static_cast<int>(kAnswerSize));
  // A failed read leaves an empty answer.
  if (!gotLine) answer[0] = '\0';
  strings.strescape(answer, kAnswerSize);
  return gotLine;
}

void reportEndOfInput(Host& host, Reporter& reporter, bool onOwnLine) {
  if (onOwnLine) host.write("\n");
  reporter.report("End of input", severity::kStop);
}

}  // namespace voq
