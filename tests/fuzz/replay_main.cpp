// Replays fuzz inputs without fuzzing, where no fuzzing runtime is at
// hand: every file named, and every file in every folder named, in name
// order, through the fuzz target once. A finding crashes the replay or
// makes the sanitizers report, as it would crash the fuzzer.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  std::vector<fs::path> inputs;
  for (int i = 1; i < argc; ++i) {
    // Absolute: the fuzz target works in a folder of its own.
    fs::path named = fs::absolute(argv[i]);
    if (fs::is_directory(named)) {
      std::vector<fs::path> inFolder;
      for (const auto& entry : fs::directory_iterator(named)) {
        if (entry.is_regular_file()) inFolder.push_back(entry.path());
      }
      std::sort(inFolder.begin(), inFolder.end());
      inputs.insert(inputs.end(), inFolder.begin(), inFolder.end());
    } else {
      inputs.push_back(named);
    }
  }
  LLVMFuzzerInitialize(&argc, &argv);
  for (const fs::path& path : inputs) {
    std::ifstream file(path, std::ios::binary);
    std::string data((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(data.data()), data.size());
  }
  std::printf("replayed %zu inputs\n", inputs.size());
  return 0;
}
