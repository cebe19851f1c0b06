// The user file table: the files a program opens with `*open` and works on
// with `read`, `write`, `seek`, `rewind` and `close`. A slot stays in use
// until `close`; neither the end of a run nor a new load closes it. Every
// writable file is flushed before a child program starts and on every way
// out of the interpreter.
#pragma once

#include <array>
#include <cstddef>
#include <memory>

#include "platform/file_system.h"
#include "shell/build_config.h"

namespace voq {

class Host;
class Reporter;
class StringStore;
class Variables;

class UserFiles {
 public:
  static constexpr int kSlots = build::kSmall ? 4 : 8;
  // File names as the statements take them: 64 characters.
  static constexpr std::size_t kNameLimit = 64;
  // One line of a file: 255 characters and the NUL.
  static constexpr std::size_t kLineLimit = 255;
  // What a stream costs in the data area: its buffer and its record.
  static constexpr std::size_t kStreamBytes = FileSystem::kStreamBuffer + 16;

  enum class LineRead { kLine, kEndOfFile, kReadError };

  UserFiles(Host& host, Reporter& reporter, StringStore& strings, Variables& vars)
      : host_(host), reporter_(reporter), strings_(strings), vars_(vars) {}
  ~UserFiles();
  UserFiles(const UserFiles&) = delete;
  UserFiles& operator=(const UserFiles&) = delete;

  // Opens `name` (rendered) in `mode` (one of the eight modes, first letter
  // in lower case) in the first free slot: its number, or -1 after the
  // report. The mode "r" looks the name up along `$path` first.
  int open(const char* name, const char* mode);
  // Flushes and closes the file and frees its slot; nothing when the slot
  // is free or the number is out of range.
  void close(int number);
  // The stream of an open file; nullptr for a free slot or a number out of
  // range.
  FileStream* streamOf(int number) const;
  // Whether the file is open in a mode other than "r".
  bool isWritable(int number) const;
  // The byte position of an open file (-1 when it cannot be told).
  long positionOf(int number) const;
  // Flushes every writable file: before a child program starts.
  void flushAll();
  // Flushes and closes every file: on every way out of the interpreter.
  void closeAll();

  // Reads one line of at most 255 characters into `line` (256 bytes): it
  // ends at a line feed, a NUL or a Ctrl-Z, which is consumed; carriage
  // returns are dropped; a longer line comes in pieces. A line end right
  // after the 255th character belongs to that line.
  static LineRead readLine(FileStream& stream, char* line);

 private:
  struct Slot {
    std::unique_ptr<FileStream> stream;
    char modeLetter = 0;  // 0: the slot is free
    bool writable = false;
  };

  Host& host_;
  Reporter& reporter_;
  StringStore& strings_;
  Variables& vars_;
  std::array<Slot, kSlots> slots_{};
};

}  // namespace voq
