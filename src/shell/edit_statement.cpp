/*
 * Starts the editor on a file and then has the shell load the program again. The file is the name
 * typed after `edit`, or the loaded program's file when none is typed; it is searched for, must be
 * writable, and is handed to the DOS word `ed`.
 */
#include "shell/edit_statement.h"

#include <cstring>
#include <string>

#include "io/external_programs.h"
#include "io/path_search.h"
#include "platform/processes.h"
#include "shell/interpreter.h"
#include "vars/char_class.h"
#include "vars/text_ops.h"

namespace voq {

namespace {

constexpr std::size_t kFileNameSize = Shell::kProgramNameLimit;
// "ed " and the found path, in escaped form.
constexpr std::size_t kCommandSize = 74;

}  // namespace

void editStatement(Interpreter& in, Opcode, std::uint16_t) {
  char name[kFileNameSize + 1];
  in.scanner.resttext(name, kFileNameSize);
  in.strings.strrender(name, kFileNameSize);
  const char* start = name;
  while (isWhite(*start)) ++start;
  // Drops the leading white space in place; the + 1 moves the terminator too.
  std::memmove(name, start, std::strlen(start) + 1);

  // Another file than the program is announced with the program's reload.
  bool announce = name[0] != '\0';
  if (!announce) strcopy(name, in.shell.programFile.c_str(), kFileNameSize);

  char found[kPathLimit + 1] = "";
  int result = pathsearch(in.vars, in.strings, name, 2, "", ".vql", ".voq", PathAccess::kReadable,
                          found);
  if (result == pathresult::kReadOnly) {
    in.reporter.report("File is read-only", severity::kStop);
    return;
  }
  // Any result other than writable or read-only counts as not found.
  if (result != pathresult::kWritable) {
    in.reporter.report("File not found", severity::kStop);
    return;
  }

  in.host.write(std::string("Editing ") + found + "...     ");
  if (announce) in.host.write("then reloading " + in.shell.programFile + ".\n");
  char command[kCommandSize + 1];
  strcopy(command, ("ed " + commandWord(found)).c_str(), kCommandSize);
  in.strings.strescape(command, kCommandSize);
  dosCommand(in, command);
  // kLoad makes the shell's next step load the program file again and then show the prompt,
  // whichever file was edited.
  in.shared.shellState = state::kLoad;
}

}  // namespace voq
