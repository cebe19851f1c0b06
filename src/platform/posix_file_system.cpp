#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "platform/file_system.h"

namespace voq {

namespace {

std::string hostName(const char* name) {
  std::string path(name);
  for (char& ch : path) {
    if (ch == '\\') ch = '/';
  }
  return path;
}

// The C library's mode for each of the eight modes; 'x' creates a new
// file and fails when one exists.
const char* libraryMode(std::string_view mode) {
  static constexpr struct {
    std::string_view ours;
    const char* library;
  } kModes[] = {
      {"r", "r"},  {"r+", "r+"}, {"w", "w"},   {"w+", "w+"},
      {"a", "a"},  {"a+", "a+"}, {"x", "wx"},  {"x+", "w+x"},
  };
  for (const auto& row : kModes) {
    if (row.ours == mode) return row.library;
  }
  return nullptr;
}

// Whether `byte` is a control character whose bit is set in `stops`.
bool isStop(int byte, std::uint32_t stops) { return byte < 32 && (stops >> byte & 1u) != 0; }

class PosixFileStream final : public FileStream {
 public:
  explicit PosixFileStream(std::FILE* file) : file_(file) {
    std::setvbuf(file_, nullptr, _IOFBF, FileSystem::kStreamBuffer);
  }
  ~PosixFileStream() override { std::fclose(file_); }
  PosixFileStream(const PosixFileStream&) = delete;
  PosixFileStream& operator=(const PosixFileStream&) = delete;

  int readByte() override {
    turnTo(Direction::kReading);
    // The stream is this thread's alone: no lock per byte.
    int byte = getc_unlocked(file_);
    return byte == EOF ? kEnd : byte;
  }
  // The bytes are taken from the stream's buffer without a call for each.
  std::size_t readSpan(char* out, std::size_t most, std::uint32_t stops, int& stop) override {
    turnTo(Direction::kReading);
    std::FILE* file = file_;
    std::size_t taken = 0;
    while (taken < most) {
#if defined(__GLIBC__)
      // The bytes the buffer holds are looked at where they are, and
      // taken by moving its read position, as getc_unlocked takes each.
      const char* at = file->_IO_read_ptr;
      const char* end = file->_IO_read_end;
      if (at < end) {
        std::size_t room = std::min(static_cast<std::size_t>(end - at), most - taken);
        std::size_t count = 0;
        while (count < room && !isStop(static_cast<unsigned char>(at[count]), stops)) ++count;
        std::memcpy(out + taken, at, count);
        taken += count;
        if (count < room) {
          file->_IO_read_ptr += count + 1;
          stop = static_cast<unsigned char>(at[count]);
          return taken;
        }
        file->_IO_read_ptr += count;
        continue;
      }
#endif
      // The buffer is empty: the library fills it.
      int byte = getc_unlocked(file);
      if (byte == EOF || isStop(byte, stops)) {
        stop = byte == EOF ? kEnd : byte;
        return taken;
      }
      out[taken++] = static_cast<char>(byte);
    }
    stop = kSpanFull;
    return taken;
  }
  void unreadByte(int byte) override {
    if (byte != kEnd) std::ungetc(byte, file_);
  }
  bool atEnd() const override { return std::feof(file_) != 0; }
  bool failed() const override { return std::ferror(file_) != 0; }

  bool write(std::string_view bytes) override {
    turnTo(Direction::kWriting);
    if (bytes.empty()) return std::ferror(file_) == 0;
    return fwrite_unlocked(bytes.data(), 1, bytes.size(), file_) == bytes.size() &&
           std::ferror(file_) == 0;
  }
  bool seek(long offset, SeekFrom from) override {
    int whence = from == SeekFrom::kStart ? SEEK_SET : from == SeekFrom::kEnd ? SEEK_END : SEEK_CUR;
    direction_ = Direction::kNone;
    std::clearerr(file_);
    return std::fseek(file_, offset, whence) == 0;
  }
  long tell() override { return std::ftell(file_); }
  bool flush() override { return std::fflush(file_) == 0; }

 private:
  enum class Direction { kNone, kReading, kWriting };

  // A stream open for update must be positioned between reading and
  // writing; the position stays where it is.
  void turnTo(Direction next) {
    if (direction_ != Direction::kNone && direction_ != next) std::fseek(file_, 0, SEEK_CUR);
    direction_ = next;
  }

  std::FILE* file_;
  Direction direction_ = Direction::kNone;
};

class PosixFileSystem final : public FileSystem {
 public:
  std::unique_ptr<FileStream> open(const char* name, const char* mode) override {
    const char* library = libraryMode(mode);
    if (library == nullptr) return nullptr;
    std::string path = hostName(name);
    struct stat info;
    // A directory opens for reading on this host, but is no file.
    if (stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return nullptr;
    std::FILE* file = std::fopen(path.c_str(), library);
    if (file == nullptr) return nullptr;
    return std::make_unique<PosixFileStream>(file);
  }

  bool remove(const char* name) override {
    std::string path = hostName(name);
    struct stat info;
    if (path.empty() || stat(path.c_str(), &info) != 0 || S_ISDIR(info.st_mode)) return false;
    return unlink(path.c_str()) == 0;
  }

  FileStatus status(const char* name) override { return fileStatus(name); }

  bool modificationTime(const char* name, LocalTime& time) override {
    std::string path = hostName(name);
    struct stat info;
    if (stat(path.c_str(), &info) != 0) return false;
    std::tm parts{};
    if (localtime_r(&info.st_mtime, &parts) == nullptr) return false;
    time = LocalTime{parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_wday,
                     parts.tm_hour, parts.tm_min, parts.tm_sec, 0};
    return true;
  }

  bool freeSpace(std::uint64_t& bytes) override {
    struct statvfs info;
    if (statvfs(".", &info) != 0) return false;
    bytes = static_cast<std::uint64_t>(info.f_bavail) * info.f_frsize;
    return true;
  }

  bool currentDirectory(char* buffer, std::size_t size) override {
    std::string path(4096, '\0');
    while (getcwd(path.data(), path.size()) == nullptr) {
      if (errno != ERANGE || path.size() > (1u << 20)) return false;
      path.resize(path.size() * 2);
    }
    std::size_t length = std::strlen(path.c_str());
    if (length > size) length = size;
    std::memcpy(buffer, path.data(), length);
    buffer[length] = '\0';
    return true;
  }
};

}  // namespace

std::unique_ptr<FileSystem> makePosixFileSystem() { return std::make_unique<PosixFileSystem>(); }

}  // namespace voq
