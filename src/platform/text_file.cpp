#include "platform/text_file.h"

#include <string>

namespace voq {

namespace {
constexpr int kCtrlZ = 26;
}  // namespace

bool TextFile::open(const char* name) {
  close();
  std::string path(name);
  for (char& ch : path) {
    if (ch == '\\') ch = '/';
  }
  file_ = std::fopen(path.c_str(), "rb");
  ended_ = false;
  return file_ != nullptr;
}

void TextFile::close() {
  if (file_ != nullptr) std::fclose(file_);
  file_ = nullptr;
}

int TextFile::nextByte() {
  if (file_ == nullptr || ended_) return kEnd;
  int byte = std::getc(file_);
  if (byte == EOF) return kEnd;
  if (byte == kCtrlZ) ended_ = true;
  return byte;
}

bool TextFile::readError() const { return file_ != nullptr && std::ferror(file_) != 0; }

void TextFile::clearError() {
  if (file_ != nullptr) std::clearerr(file_);
}

}  // namespace voq
