/*
 * Builds one to three candidate names from a name and its default extensions and tries them in the
 * current directory, then, for a name without a directory, in each part of the rendered `$path`.
 * searchDirectory joins a directory with each candidate and asks the probe for its status. The
 * first candidate whose status fits the wanted access wins, and its joined path is copied out.
 */
#include "io/path_search.h"

#include <cstring>

#include "vars/string_store.h"
#include "vars/text_ops.h"
#include "vars/variables.h"

namespace voq {

namespace {

// Either slash counts, so a name such as work\menu is also kept out of the `$path` directories.
bool containsDirectory(const char* name) {
  return std::strchr(name, '/') != nullptr || std::strchr(name, '\\') != nullptr;
}

// Whether the name's last component holds a '.': only the file's own name
// counts, so ./menu and ../work/menu still get their extensions.
bool hasExtension(const char* name) {
  const char* last = name;
  for (const char* at = name; *at != '\0'; ++at) {
    if (*at == '/' || *at == '\\') last = at + 1;
  }
  return std::strchr(last, '.') != nullptr;
}

// `$path` separates its directories with ';' (DOS) or ':' (the host).
bool isPathSeparator(char ch) { return ch == ';' || ch == ':'; }

// Tries every candidate in one directory (empty: the current one).
int searchDirectory(const char* directory, std::size_t directoryLength,
                    const char* const* candidates, int candidateCount, PathAccess wanted,
                    char* found, FileProbe probe) {
  for (int i = 0; i < candidateCount; ++i) {
    char path[kPathLimit + 1] = "";
    // `directory` points into the whole `$path` text, so only its first `directoryLength`
    // characters are copied, at most kPathLimit, which cuts off the parts after the separator.
    strcopy(path, directory, directoryLength < kPathLimit ? directoryLength : kPathLimit);
    if (directoryLength > 0) strappend(path, "/", kPathLimit);
    strappend(path, candidates[i], kPathLimit);
    FileStatus status = probe(path);
    int result = pathresult::kNotFound;
    if (status == FileStatus::kWritable) {
      result = pathresult::kWritable;
    } else if (status == FileStatus::kReadOnly && wanted == PathAccess::kReadable) {
      result = pathresult::kReadOnly;
    }
    if (result != pathresult::kNotFound) {
      if (found) strcopy(found, path, kPathLimit);
      return result;
    }
  }
  return pathresult::kNotFound;
}

}  // namespace

int pathsearch(Variables& vars, StringStore& strings, const char* name, int extensions,
               const char* e0, const char* e1, const char* e2, PathAccess wanted,
               char* found) {
  return pathsearch(vars, strings, name, extensions, e0, e1, e2, wanted, found, fileStatus);
}

int pathsearch(Variables& vars, StringStore& strings, const char* name, int extensions,
               const char* e0, const char* e1, const char* e2, PathAccess wanted,
               char* found, FileProbe probe) {
  // A name with a '.' is tried alone; otherwise with each extension in turn.
  char candidates[3][kPathLimit + 1];
  const char* extension[3] = {e0, e1, e2};
  int candidateCount = 1;
  strcopy(candidates[0], name, kPathLimit);
  if (!hasExtension(name)) {
    // Out-of-range counts are clamped: 5 becomes 2, giving three candidates, and -1 becomes 0,
    // giving one candidate, the name with e0 appended when e0 is not null.
    if (extensions < 0) extensions = 0;
    if (extensions > 2) extensions = 2;
    candidateCount = extensions + 1;
    for (int i = 0; i < candidateCount; ++i) {
      strcopy(candidates[i], name, kPathLimit);
      if (extension[i]) strappend(candidates[i], extension[i], kPathLimit);
    }
  }
  // All three rows are passed, but only the first candidateCount are read, so rows left unfilled
  // are never used.
  const char* candidateList[3] = {candidates[0], candidates[1], candidates[2]};

  int result = searchDirectory("", 0, candidateList, candidateCount, wanted, found, probe);
  // For a name with a directory, the result from the current directory stands, even when it is not
  // found.
  if (result != pathresult::kNotFound || containsDirectory(name)) return result;

  char directories[Variables::kValueSize + 1];
  vars.getstr(directories, "$path");
  strings.strrender(directories, Variables::kValueSize);
  const char* part = directories;
  for (;;) {
    std::size_t length = 0;
    while (part[length] && !isPathSeparator(part[length])) ++length;
    // An empty part would be the current directory again.
    if (length > 0) {
      result = searchDirectory(part, length, candidateList, candidateCount, wanted, found, probe);
      if (result != pathresult::kNotFound) return result;
    }
    if (part[length] == '\0') break;
    part += length + 1;
  }
  return pathresult::kNotFound;
}

}  // namespace voq
