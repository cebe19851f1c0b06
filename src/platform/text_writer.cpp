/*
 * Writes a file through stdio in binary mode, so line feeds go out untranslated. A short fwrite is
 * remembered in failed_ and reported by close.
 */
#include "platform/text_writer.h"

#include <string>

namespace voq {

bool TextWriter::create(const char* name) {
  close();
  std::string path(name);
  for (char& ch : path) {
    if (ch == '\\') ch = '/';
  }
  // An empty name opens nothing, and create returns false.
  file_ = path.empty() ? nullptr : std::fopen(path.c_str(), "wb");
  failed_ = false;
  return file_ != nullptr;
}

void TextWriter::write(std::string_view text) {
  if (file_ == nullptr || text.empty()) return;
  if (std::fwrite(text.data(), 1, text.size(), file_) != text.size()) failed_ = true;
}

bool TextWriter::close() {
  if (file_ == nullptr) return true;
  bool closed = std::fclose(file_) == 0;
  file_ = nullptr;
  return closed && !failed_;
}

}  // namespace voq
