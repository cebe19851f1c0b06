// The files service: open streams in the eight modes, delete, status,
// modification time, free space and the current directory. DOS-style
// names work unchanged: a '\' is taken as the directory separator '/'.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/files.h"
#include "platform/clock.h"

namespace voq {

enum class SeekFrom { kStart, kCurrent, kEnd };

// One open file: a buffered byte stream that may be read, written and
// positioned as its mode allows.
class FileStream {
 public:
  static constexpr int kEnd = -1;
  virtual ~FileStream() = default;

  // The next byte (0..255), or kEnd at the end of the file or after a
  // failed read (atEnd and failed tell them apart).
  virtual int readByte() = 0;
  // Gives back the byte just read, so the next read delivers it again.
  virtual void unreadByte(int byte) = 0;
  // What ended a span of bytes (see readSpan) when it was not a stop byte
  // or the end of the file: `most` bytes were taken.
  static constexpr int kSpanFull = -2;
  // Reads bytes into `out` until `most` are taken (`stop` receives
  // kSpanFull), a control character whose bit is set in `stops` is read
  // (bit n for byte n below 32; `stop` receives it, consumed and not
  // stored) or a read gives kEnd (`stop` receives kEnd). Returns the count
  // stored. The same as reading byte by byte; a stream may do it faster.
  virtual std::size_t readSpan(char* out, std::size_t most, std::uint32_t stops, int& stop) {
    std::size_t taken = 0;
    while (taken < most) {
      int byte = readByte();
      if (byte == kEnd || (byte < 32 && (stops >> byte & 1u) != 0)) {
        stop = byte;
        return taken;
      }
      out[taken++] = static_cast<char>(byte);
    }
    stop = kSpanFull;
    return taken;
  }
  // Whether a read has met the end of the file since the last seek.
  virtual bool atEnd() const = 0;
  // Whether a read or write has failed since the last seek.
  virtual bool failed() const = 0;

  // False when the bytes could not all be written.
  virtual bool write(std::string_view bytes) = 0;
  virtual bool seek(long offset, SeekFrom from) = 0;
  // The byte position, or -1 when it cannot be told.
  virtual long tell() = 0;
  virtual bool flush() = 0;
};

class FileSystem {
 public:
  // The buffer of an open stream, as DOS gave it to a file.
  static constexpr std::size_t kStreamBuffer = 1024;

  virtual ~FileSystem() = default;

  // Opens `name` in one of the modes "r", "r+", "w", "w+", "a", "a+", "x",
  // "x+" (x: create a new file, failing when it exists); nullptr when the
  // file cannot be opened or the mode is none of these.
  virtual std::unique_ptr<FileStream> open(const char* name, const char* mode) = 0;
  // Deletes the file; false when it cannot be deleted.
  virtual bool remove(const char* name) = 0;
  // Whether the file exists and may be written (a directory is no file).
  virtual FileStatus status(const char* name) = 0;
  // The file's modification time in local time; false when it cannot be
  // told.
  virtual bool modificationTime(const char* name, LocalTime& time) = 0;
  // Free bytes of the file system that holds the current directory.
  virtual bool freeSpace(std::uint64_t& bytes) = 0;
  // The current directory as the host spells it, cut to `size` characters
  // (`buffer` holds size + 1 bytes); false when it cannot be told.
  virtual bool currentDirectory(char* buffer, std::size_t size) = 0;
};

// The host's own file system.
std::unique_ptr<FileSystem> makePosixFileSystem();

}  // namespace voq
