// A text file written from its start, as the variable save files are: the
// file is created or emptied, and a line feed goes out as "\n" alone.
// DOS-style names work unchanged: a '\' is taken as '/'.
#pragma once

#include <cstdio>
#include <string_view>

namespace voq {

class TextWriter {
 public:
  TextWriter() = default;
  ~TextWriter() { close(); }
  TextWriter(const TextWriter&) = delete;
  TextWriter& operator=(const TextWriter&) = delete;

  // Creates or empties the named file; false when it cannot be opened.
  bool create(const char* name);
  void write(std::string_view text);
  // Closes the file; false when any write or the close itself failed, so
  // that a full disk is not taken for a saved file.
  bool close();

 private:
  std::FILE* file_ = nullptr;
  bool failed_ = false;
};

}  // namespace voq
