/*
 * Tells whether a named file is missing, read-only or writable after turning each '\' into '/'; an
 * empty name or a directory counts as missing.
 */
#include "platform/files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace voq {

FileStatus fileStatus(const char* name) {
  std::string path(name);
  for (char& ch : path) {
    if (ch == '\\') ch = '/';
  }
  struct stat info;
  if (path.empty() || stat(path.c_str(), &info) != 0 || S_ISDIR(info.st_mode)) {
    return FileStatus::kMissing;
  }
  return access(path.c_str(), W_OK) == 0 ? FileStatus::kWritable : FileStatus::kReadOnly;
}

}  // namespace voq
