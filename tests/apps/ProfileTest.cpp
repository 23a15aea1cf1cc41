#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "apps/ninja/Profile.h"
#include "engine/base/DataDirectory.h"
#include "platform/signin/DeviceIdentity.h"
#include "tests/support/ScratchFolder.h"

namespace apps {
namespace {

// Points the data folder at a scratch folder for the test and puts the old value back after.
class ProfileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const char* old = std::getenv("NINJA_DATA_DIR")) previous_ = old;
    ::setenv("NINJA_DATA_DIR", data.Path().c_str(), 1);
  }
  void TearDown() override {
    if (previous_) {
      ::setenv("NINJA_DATA_DIR", previous_->c_str(), 1);
    } else {
      ::unsetenv("NINJA_DATA_DIR");
    }
  }
  test_support::ScratchFolder data{"ninja-profile"};

 private:
  std::optional<std::string> previous_;
};

TEST_F(ProfileTest, EachProfileKeepsItsOwnDataFolderAndDeviceIdentity) {
  std::string error;
  ASSERT_TRUE(UseProfile("alice", error)) << error;
  const std::filesystem::path alice = engine::DataDirectory();
  const std::filesystem::path aliceIdentity = platform::signin::DeviceIdentity::DefaultFile();
  EXPECT_EQ(alice, data.Path() / "profiles" / "alice");
  EXPECT_TRUE(std::filesystem::is_directory(alice));
  EXPECT_EQ(aliceIdentity.parent_path(), alice);

  // A second profile of the same machine, chosen from the same base folder.
  ::setenv("NINJA_DATA_DIR", data.Path().c_str(), 1);
  ASSERT_TRUE(UseProfile("bob", error)) << error;
  EXPECT_EQ(engine::DataDirectory(), data.Path() / "profiles" / "bob");
  EXPECT_NE(platform::signin::DeviceIdentity::DefaultFile(), aliceIdentity);
}

TEST_F(ProfileTest, AFolderThatCannotBeMadeIsReported) {
  // A file where the profiles folder would go.
  { std::ofstream(data.Path() / "profiles") << "not a folder"; }
  std::string error;
  EXPECT_FALSE(UseProfile("alice", error));
  EXPECT_NE(error.find("cannot make the profile folder"), std::string::npos) << error;
  EXPECT_EQ(engine::DataDirectory(), data.Path()) << "the data folder stays where it was";
}

}  // namespace
}  // namespace apps
