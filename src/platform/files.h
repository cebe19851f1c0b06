// File services: whether a file exists and whether it may be written.
// DOS-style names work unchanged: a '\' is taken as the directory
// separator '/'.
#pragma once

namespace voq {

enum class FileStatus { kMissing, kReadOnly, kWritable };

// The status of the file named `name` (a directory is no file).
FileStatus fileStatus(const char* name);

}  // namespace voq
