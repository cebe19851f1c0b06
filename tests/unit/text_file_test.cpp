#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "loader/line_reader.h"
#include "platform/text_file.h"

namespace voq {
namespace {

namespace fs = std::filesystem;

// Delivers a text one byte at a time; a Ctrl-Z is delivered and ends it,
// as a program file ends there.
struct ByteByByte : ByteSource {
  explicit ByteByByte(std::string content) : text(std::move(content)) {}
  int nextByte() override {
    if (ended || at >= text.size()) return kEnd;
    auto byte = static_cast<unsigned char>(text[at++]);
    if (byte == 26) ended = true;
    return byte;
  }
  std::string text;
  std::size_t at = 0;
  bool ended = false;
};

std::vector<std::string> linesOf(ByteSource& source, int size) {
  std::vector<std::string> lines;
  char buffer[256];
  while (readLine(source, buffer, size)) lines.push_back(buffer);
  return lines;
}

// Read from blocks, a file gives the lines it gives read a byte at a time,
// wherever its line ends, carriage returns, NULs, long lines and Ctrl-Z
// fall against the blocks' ends.
TEST(TextFile, ReadInBlocksGivesTheLinesOfReadingByteByByte) {
  const std::size_t block = TextFile::kBlockSize;
  std::string lines;
  for (int n = 0; n < 120; ++n) {
    lines += std::string(static_cast<std::size_t>(n * 37 % 300), static_cast<char>('a' + n % 26));
    lines += n % 3 == 0 ? "\r\n" : "\n";
  }
  const std::string cases[] = {
      std::string(block - 1, 'x') + "\r\nnext\n",
      std::string(block - 1, 'y') + "\x1a" "never read",
      std::string(block, 'z') + "\x1a" "never read",
      std::string(block - 2, 'w') + std::string("a\0b\n", 4) + std::string(300, 'v') + "\nlast",
      lines,
  };
  fs::path path = fs::temp_directory_path() /
                  ("voq_text_file_" + std::to_string(reinterpret_cast<std::uintptr_t>(&block)));
  for (const std::string& content : cases) {
    std::ofstream(path, std::ios::binary) << content;
    for (int size : {256, 5}) {
      TextFile file;
      ASSERT_TRUE(file.open(path.c_str()));
      ByteByByte reference(content);
      EXPECT_EQ(linesOf(file, size), linesOf(reference, size)) << content.size() << " bytes, size " << size;
      EXPECT_EQ(file.nextByte(), ByteSource::kEnd);
      EXPECT_FALSE(file.readError());
    }
  }
  fs::remove(path);
}

}  // namespace
}  // namespace voq
