#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "io/user_files.h"

namespace voq {
namespace {

// A file held in memory, read only.
class MemoryStream final : public FileStream {
 public:
  explicit MemoryStream(std::string bytes) : bytes_(std::move(bytes)) {}
  int readByte() override {
    if (at_ >= bytes_.size()) {
      ended_ = true;
      return kEnd;
    }
    return static_cast<unsigned char>(bytes_[at_++]);
  }
  void unreadByte(int byte) override {
    if (byte != kEnd && at_ > 0) --at_;
  }
  bool atEnd() const override { return ended_; }
  bool failed() const override { return false; }
  bool write(std::string_view) override { return false; }
  bool seek(long, SeekFrom) override { return false; }
  long tell() override { return static_cast<long>(at_); }
  bool flush() override { return true; }

 private:
  std::string bytes_;
  std::size_t at_ = 0;
  bool ended_ = false;
};

// Each read as the `read` statement stores it: the line, or <end> and
// <error> for the two ways of reading nothing.
std::vector<std::string> readAll(FileStream& stream, int reads) {
  std::vector<std::string> out;
  for (int i = 0; i < reads; ++i) {
    char line[UserFiles::kLineLimit + 1];
    switch (UserFiles::readLine(stream, line)) {
      case UserFiles::LineRead::kLine: out.emplace_back(line); break;
      case UserFiles::LineRead::kEndOfFile: out.emplace_back("<end>"); break;
      case UserFiles::LineRead::kReadError: out.emplace_back("<error>"); break;
    }
  }
  return out;
}

// The same from a file of the host's, whose stream takes the bytes of a
// line from its buffer without reading them one by one.
std::vector<std::string> readFromFile(const std::string& bytes, int reads) {
  std::string path = ::testing::TempDir() + "voq_user_file_lines.txt";
  {
    std::ofstream file(path, std::ios::binary);
    file << bytes;
  }
  std::unique_ptr<FileSystem> files = makePosixFileSystem();
  std::unique_ptr<FileStream> stream = files->open(path.c_str(), "r");
  if (stream == nullptr) return {"<not opened>"};
  std::vector<std::string> out = readAll(*stream, reads);
  stream.reset();
  files->remove(path.c_str());
  return out;
}

TEST(UserFiles, ReadLineSplitsAtLineEndsNulAndCtrlZ) {
  const std::string a255(255, 'a');
  // Lines across the stream buffer's edges.
  std::string many;
  std::vector<std::string> manyReads;
  for (int i = 0; i < 300; ++i) {
    manyReads.push_back("line " + std::to_string(i) + std::string(static_cast<std::size_t>(i % 7), '-'));
    many += manyReads.back() + (i % 3 == 0 ? "\r\n" : "\n");
  }
  manyReads.push_back("<end>");
  struct Case {
    std::string bytes;
    std::vector<std::string> reads;
  };
  const Case cases[] = {
      {"one\ntwo", {"one", "two", "<end>", "<end>"}},  // last line without line end
      {"a\r\nb\r\n", {"a", "b", "<end>"}},              // carriage returns dropped
      {"\n\n", {"", "", "<end>"}},                      // empty lines are lines
      {"ab\x1a" "cd\n", {"ab", "cd", "<end>"}},         // Ctrl-Z ends a line
      {"\x1a", {"<error>", "<end>"}},                   // and alone reads nothing
      {std::string("a\0b\n", 4), {"a", "b", "<end>"}},  // NUL ends a line
      {a255 + "\nx", {a255, "x", "<end>"}},             // 255 characters are one line
      {a255 + "\r\nx", {a255, "x", "<end>"}},
      {a255 + "bb\n", {a255, "bb", "<end>"}},           // a longer one comes in pieces
      {"", {"<end>"}},
      {"a\rb\r\r\nc\r", {"ab", "c", "<end>"}},           // wherever they are
      {many, manyReads},
  };
  for (const Case& c : cases) {
    MemoryStream stream(c.bytes);
    int reads = static_cast<int>(c.reads.size());
    EXPECT_EQ(readAll(stream, reads), c.reads);
    EXPECT_EQ(readFromFile(c.bytes, reads), c.reads);
  }
}

}  // namespace
}  // namespace voq
