/*
 * Sets the environment variables that decide the user's data folder to different mixes of set,
 * empty and unset, and checks the folder chosen. The variables belong to the whole process, so the
 * fixture saves them before each test and restores them after it.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>
#include <vector>

#include "common/files/DataFolder.h"

namespace common::files::testing {
namespace {

// Sets the three variables the rule reads for one test and puts them back afterwards.
class DataFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : kNames) {
      const char* value = std::getenv(name);
      // An unset variable is kept apart from an empty one, so it can be unset again. The text is
      // copied because setenv may invalidate the pointer from getenv.
      saved_.push_back(value == nullptr ? std::nullopt : std::optional<std::string>(value));
    }
  }
  void TearDown() override {
    // saved_ has one entry per name, in the order of kNames.
    for (std::size_t i = 0; i < std::size(kNames); ++i) Set(kNames[i], saved_[i]);
  }
  static void Set(const char* name, const std::optional<std::string>& value) {
    if (value) {
      setenv(name, value->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }

  static constexpr const char* kNames[] = {"NINJA_DATA_DIR", "XDG_DATA_HOME", "HOME"};
  std::vector<std::optional<std::string>> saved_;
};

TEST_F(DataFolderTest, TheFirstVariableSetAndNotEmptyDecides) {
  struct Case {
    std::optional<std::string> ninja, xdg, home;
    std::filesystem::path expected;
  };
  const std::filesystem::path here = std::filesystem::current_path();
  const Case cases[] = {
      {"/tmp/scratch", "/x", "/home/p", "/tmp/scratch"},
      {"", "/x", "/home/p", "/x/ninja"},
      {std::nullopt, "/x", "/home/p", "/x/ninja"},
      {std::nullopt, "", "/home/p", "/home/p/.local/share/ninja"},
      {std::nullopt, std::nullopt, "/home/p", "/home/p/.local/share/ninja"},
      {std::nullopt, std::nullopt, std::nullopt, here / ".ninja-data"},
      {"", "", "", here / ".ninja-data"},
  };
  // Each case sets or unsets all three, so nothing carries over from the case before.
  for (const Case& c : cases) {
    Set("NINJA_DATA_DIR", c.ninja);
    Set("XDG_DATA_HOME", c.xdg);
    Set("HOME", c.home);
    EXPECT_EQ(UserDataDirectory(), c.expected) << c.expected;
  }
}

}  // namespace
}  // namespace common::files::testing
