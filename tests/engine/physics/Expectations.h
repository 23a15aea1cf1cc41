#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>

#include "tests/support/SourcePaths.h"

namespace engine::testing {

// A 64-bit FNV-1a hash of raw bytes, as 16 hex digits.
inline std::string HashBytes(std::string_view bytes) {
  std::uint64_t hash = 14695981039346656037ull;
  for (unsigned char byte : bytes) {
    hash ^= byte;
    hash *= 1099511628211ull;
  }
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

// Checks `actual` against the value kept for `key` in `file`, a list of "<key> <value>" lines
// beside the test (tests/engine/physics); a moved value fails as "<key> <kept> → <actual>".
// With NINJA_RERECORD=1 in the environment (tests/stages/rerecord-expectations.sh) the value is
// written to the file instead.
inline void ExpectKept(const std::string& file, const std::string& key, const std::string& actual) {
  const std::string path = test_support::SourcePath("tests/engine/physics").string() + "/" + file;
  std::map<std::string, std::string> kept;
  {
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
      std::istringstream fields(line);
      std::string name;
      std::string value;
      if (fields >> name >> value) kept[name] = value;
    }
  }
  const char* rerecord = std::getenv("NINJA_RERECORD");
  if (rerecord != nullptr && std::string_view(rerecord) == "1") {
    const auto old = kept.find(key);
    if (old == kept.end() || old->second != actual) {
      std::printf("re-recorded: %s: %s %s → %s\n", file.c_str(), key.c_str(),
                  old == kept.end() ? "(none)" : old->second.c_str(), actual.c_str());
    }
    kept[key] = actual;
    std::ofstream out(path, std::ios::trunc);
    for (const auto& [name, value] : kept) out << name << ' ' << value << '\n';
    EXPECT_TRUE(out.good()) << path << ": not written";
    return;
  }
  const auto expected = kept.find(key);
  if (expected == kept.end()) {
    ADD_FAILURE() << path << ": no expected " << key << " (now " << actual
                  << "); write it with tests/stages/rerecord-expectations.sh";
    return;
  }
  EXPECT_EQ(expected->second, actual) << file << ": " << key << " " << expected->second << " → " << actual
                                      << " (the physics moved; if that is meant, re-record with "
                                         "tests/stages/rerecord-expectations.sh and say why in the commit)";
}

}  // namespace engine::testing
