// Files and disks: `*open`, `*existf`, `*findpath`, `*tell`, `*filesize`,
// `*filetime`, `*fileymdt`, `*freesp`, `*volume`, `*currdir` and
// `*currdriv`. The host's file system is drive C, the current drive; A
// and B exist and are empty; there is no drive beyond C.
#include <cstdio>
#include <cstring>

#include "interp/builtin_functions.h"
#include "interp/time_layout.h"
#include "io/path_search.h"
#include "io/user_files.h"
#include "platform/file_system.h"
#include "shell/interpreter.h"
#include "vars/char_class.h"
#include "vars/text_ops.h"

namespace voq {

namespace {

constexpr int kDrives = 3;        // A, B and C
constexpr int kCurrentDrive = 3;  // C

// The path search with no default extensions. A name beyond the limit of
// file names is not found: cut, it would name another file.
int searchFile(Interpreter& in, const char* name, PathAccess access, char* found = nullptr) {
  if (std::strlen(name) > UserFiles::kNameLimit) return pathresult::kNotFound;
  return pathsearch(in.vars, in.strings, name, 0, nullptr, nullptr, nullptr, access, found);
}

PathAccess accessFor(const char* mode) {
  return mode[0] == 'r' && mode[1] == '\0' ? PathAccess::kReadable : PathAccess::kWritable;
}

void setText(BuiltinCall& call, const char* text) { strcopy(call.text, text, kTextSize); }

// The file's modification time for `*filetime` and `*fileymdt`: false with
// the text that says why there is none.
bool fileTime(Interpreter& in, BuiltinCall& call, LocalTime& time) {
  if (searchFile(in, call.text, PathAccess::kReadable) == pathresult::kNotFound) {
    setText(call, "INVALID FILE");
    return false;
  }
  FileSystem& files = in.host.files();
  if (files.open(call.text, "r") == nullptr) {
    setText(call, "Invalid file");
    return false;
  }
  if (!files.modificationTime(call.text, time)) {
    setText(call, "Invalid time");
    return false;
  }
  // DOS keeps the seconds halved.
  time.second -= time.second % 2;
  return true;
}

// The drive a text names by its first character: '.' the current one, a
// letter a drive counted from A = 1; 0 for anything else.
int driveNamed(char first) {
  if (first == '.') return kCurrentDrive;
  if (!isLetter(first)) return 0;
  return foldLower(first) - 'a' + 1;
}

}  // namespace

std::int32_t builtinOpen(Interpreter& in, BuiltinCall& call) {
  return in.userFiles.open(call.text, call.second);
}

std::int32_t builtinExistf(Interpreter& in, BuiltinCall& call) {
  return searchFile(in, call.text, accessFor(call.second));
}

std::int32_t builtinFindpath(Interpreter& in, BuiltinCall& call) {
  char found[kPathLimit + 1] = "";
  if (searchFile(in, call.text, accessFor(call.second), found) == pathresult::kNotFound) {
    found[0] = '\0';
  }
  setText(call, found);
  in.strings.strescape(call.text, kTextSize);
  return 0;
}

std::int32_t builtinTell(Interpreter& in, BuiltinCall& call) {
  if (in.userFiles.streamOf(call.number) == nullptr) {
    in.reporter.reportBadArgument("*tell", severity::kStop);
    return 0;
  }
  return static_cast<std::int32_t>(in.userFiles.positionOf(call.number));
}

std::int32_t builtinFilesize(Interpreter& in, BuiltinCall& call) {
  if (searchFile(in, call.text, PathAccess::kReadable) == pathresult::kNotFound) return -3;
  std::unique_ptr<FileStream> stream = in.host.files().open(call.text, "r");
  if (stream == nullptr) return -1;
  if (!stream->seek(0, SeekFrom::kEnd)) return -2;
  return static_cast<std::int32_t>(stream->tell());
}

std::int32_t builtinFiletime(Interpreter& in, BuiltinCall& call) {
  LocalTime time{};
  if (!fileTime(in, call, time)) return 0;
  formatTimeLayout(time, call.text);
  strappend(call.text, "\n", kTextSize);
  return 0;
}

std::int32_t builtinFileymdt(Interpreter& in, BuiltinCall& call) {
  LocalTime time{};
  if (!fileTime(in, call, time)) return 0;
  std::snprintf(call.text, sizeof call.text, "%02d-%02d-%02d %02d:%02d:%02d", time.year - 1900,
                time.month, time.day, time.hour, time.minute, time.second);
  return 0;
}

// Free bytes on a drive: those of the file system holding the current
// directory for C, none on the empty drives A and B, and on drives that do
// not exist.
std::int32_t builtinFreesp(Interpreter& in, BuiltinCall& call) {
  if (driveNamed(call.text[0]) != kCurrentDrive) return 0;
  std::uint64_t bytes = 0;
  if (!in.host.files().freeSpace(bytes)) return 0;
  // A count in 32 bits, as DOS gives it.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(bytes));
}

// No drive of this host has a DOS volume label.
std::int32_t builtinVolume(Interpreter&, BuiltinCall& call) {
  const char* drive = call.text;
  while (*drive == ' ') ++drive;
  if (drive[0] == '\0') {
    setText(call, "Bad-drive");
  } else if (drive[1] != '\0' && drive[1] != ':') {
    setText(call, "INVALID");
  } else {
    char letter = drive[0] == '.' ? 'C' : drive[0];
    if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
    bool exists = letter >= 'A' && letter < 'A' + kDrives;
    setText(call, exists ? "No-label" : "Bad-drive");
  }
  return 0;
}

std::int32_t builtinCurrdir(Interpreter& in, BuiltinCall& call) {
  if (!in.host.files().currentDirectory(call.text, kTextSize)) call.text[0] = '\0';
  in.strings.strescape(call.text, kTextSize);
  return 0;
}

std::int32_t builtinCurrdriv(Interpreter&, BuiltinCall& call) {
  setText(call, "C");
  return 0;
}

}  // namespace voq
