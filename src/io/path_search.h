// The path search: a plain file name is looked for in the current
// directory, then in each directory of `$path`, trying the name with each
// default extension in one directory before going on to the next.
#pragma once

#include <cstddef>

#include "platform/files.h"

namespace voq {

class StringStore;
class Variables;

namespace pathresult {
inline constexpr int kNotFound = 0;
inline constexpr int kWritable = 2;  // found and writable
inline constexpr int kReadOnly = 4;  // found, only readable (when readable files are asked for)
}  // namespace pathresult

enum class PathAccess { kWritable, kReadable };

inline constexpr std::size_t kPathLimit = 64;  // found paths: 64 characters and the NUL

// Looks for `name`, with `extensions` (0 to 2) meaning 1 to 3 candidates:
// the name followed by e0, e1, e2 (an empty extension leaves the name as
// it is; a name that contains a '.' is tried alone). A name that contains a
// directory is tried under that name only. Returns 0, 2 or 4, and copies
// the found path into `found` (kPathLimit + 1 bytes) when given.
int pathsearch(Variables& vars, StringStore& strings, const char* name, int extensions,
               const char* e0, const char* e1, const char* e2, PathAccess wanted,
               char* found = nullptr);

// The same search with another test of a file's status in place of the
// host's (tests stand in read-only files with it).
using FileProbe = FileStatus (*)(const char* path);
int pathsearch(Variables& vars, StringStore& strings, const char* name, int extensions,
               const char* e0, const char* e1, const char* e2, PathAccess wanted,
               char* found, FileProbe probe);

}  // namespace voq
