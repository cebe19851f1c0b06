/*
 * Reads a file through one block buffer, which fill refills only when every byte has been taken.
 * nextByte hands out single bytes and stops after a Ctrl-Z. buffered and consume let a reader
 * take, in one piece, the run of bytes before any Ctrl-Z. open resets all of this state.
 */
#include "platform/text_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <string>

namespace voq {

namespace {
constexpr char kCtrlZ = 26;
}  // namespace

bool TextFile::open(const char* name) {
  close();
  std::string path(name);
  for (char& ch : path) {
    if (ch == '\\') ch = '/';
  }
  descriptor_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  ended_ = false;
  atEnd_ = false;
  failed_ = false;
  next_ = 0;
  filled_ = 0;
  plain_ = 0;
  return descriptor_ >= 0;
}

void TextFile::close() {
  if (descriptor_ >= 0) ::close(descriptor_);
  descriptor_ = -1;
}

bool TextFile::fill() {
  if (next_ < filled_) return true;
  if (descriptor_ < 0 || ended_ || atEnd_) return false;
  // One read: a pipe or a terminal delivers what it has, as a line would.
  ssize_t count = ::read(descriptor_, block_, kBlockSize);
  next_ = 0;
  filled_ = 0;
  plain_ = 0;
  // Only failed_ is set here. Since fill stops only on ended_ or atEnd_, a later call tries the
  // descriptor again.
  if (count < 0) {
    failed_ = true;
    return false;
  }
  if (count == 0) {
    atEnd_ = true;
    return false;
  }
  filled_ = static_cast<std::size_t>(count);
  const void* mark = std::memchr(block_, kCtrlZ, filled_);
  // For example, a 10-byte block with a Ctrl-Z at index 6 gives plain_ 6. buffered then offers at
  // most bytes 0 to 5, and the Ctrl-Z is left for nextByte.
  plain_ = mark != nullptr ? static_cast<std::size_t>(static_cast<const char*>(mark) - block_) : filled_;
  return true;
}

int TextFile::nextByte() {
  if (ended_ || !fill()) return kEnd;
  char byte = block_[next_++];
  if (byte == kCtrlZ) ended_ = true;
  return static_cast<unsigned char>(byte);
}

std::string_view TextFile::buffered() {
  if (ended_ || !fill()) return {};
  return next_ < plain_ ? std::string_view(block_ + next_, plain_ - next_) : std::string_view();
}

// The count is capped at the bytes left in the block, so next_ never passes filled_.
void TextFile::consume(std::size_t count) { next_ += count < filled_ - next_ ? count : filled_ - next_; }

bool TextFile::readError() const { return descriptor_ >= 0 && failed_; }

// Clearing atEnd_ lets fill read the descriptor again after an end of file was seen.
void TextFile::clearError() {
  failed_ = false;
  atEnd_ = false;
}

}  // namespace voq
