// A text file opened for reading, delivered to the line reader from blocks
// read ahead. DOS-style names work unchanged: a '\' is taken as '/'.
#pragma once

#include <cstddef>
#include <string_view>

#include "platform/host.h"

namespace voq {

class TextFile : public ByteSource {
 public:
  static constexpr std::size_t kBlockSize = 4096;

  TextFile() = default;
  ~TextFile() override { close(); }
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;

  // Opens the named file for reading; false when it cannot be opened.
  bool open(const char* name);
  void close();
  bool isOpen() const { return descriptor_ >= 0; }

  // The next byte; a Ctrl-Z is delivered and ends the file, as DOS text
  // files end there.
  int nextByte() override;
  // The unread bytes of the block, reading the next block when all are
  // taken. The block is cut before a Ctrl-Z, which only nextByte delivers.
  std::string_view buffered() override;
  void consume(std::size_t count) override;
  // Whether a read failed since the file was opened or the error cleared.
  bool readError() const;
  void clearError();

 private:
  // Reads the next block once every byte of this one has been taken; false
  // when there is none.
  bool fill();

  int descriptor_ = -1;
  bool ended_ = false;   // a Ctrl-Z was delivered
  bool atEnd_ = false;   // a read found the end of the file
  bool failed_ = false;  // a read failed (a Ctrl-C that interrupted it, say)
  std::size_t next_ = 0;
  std::size_t filled_ = 0;
  std::size_t plain_ = 0;  // the bytes of the block before its first Ctrl-Z
  char block_[kBlockSize];
};

}  // namespace voq
