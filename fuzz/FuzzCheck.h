#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

namespace fuzz {

// Stops the run with `what` when an invariant of the decoder under test does not hold; the
// fuzzer then keeps the input as a crash artifact.
inline void Require(bool holds, std::string_view what) {
  if (holds) return;
  std::fprintf(stderr, "fuzz invariant broken: %.*s\n", static_cast<int>(what.size()), what.data());
  std::abort();
}

// A folder of this process's own for decoders that read files, removed when the process ends.
class ScratchFolder {
 public:
  static const std::filesystem::path& Get() {
    static ScratchFolder folder;
    return folder.path_;
  }

  // Writes `bytes` to `name` in the folder, replacing what was there.
  static std::filesystem::path Write(std::string_view name, std::string_view bytes) {
    std::filesystem::path file = Get() / std::filesystem::path(std::string(name));
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    Require(!out.fail(), "the scratch file could be written");
    return file;
  }

 private:
  ScratchFolder() : path_(std::filesystem::temp_directory_path() / ("ninja-fuzz-" + std::to_string(::getpid()))) {
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }

  std::filesystem::path path_;
};

}  // namespace fuzz
