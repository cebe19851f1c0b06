// A text file opened for reading, delivered one byte at a time to the line
// reader. DOS-style names work unchanged: a '\' is taken as '/'.
#pragma once

#include <cstdio>

#include "platform/host.h"

namespace voq {

class TextFile : public ByteSource {
 public:
  TextFile() = default;
  ~TextFile() override { close(); }
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;

  // Opens the named file for reading; false when it cannot be opened.
  bool open(const char* name);
  void close();
  bool isOpen() const { return file_ != nullptr; }

  // The next byte; a Ctrl-Z is delivered and ends the file, as DOS text
  // files end there.
  int nextByte() override;
  // Whether a read failed since the file was opened or the error cleared.
  bool readError() const;
  void clearError();

 private:
  std::FILE* file_ = nullptr;
  bool ended_ = false;
};

}  // namespace voq
