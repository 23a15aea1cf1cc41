/*
 * Checks that the window options take their size and fullscreen flag from the parsed command line,
 * and their title from whichever localization table is loaded when they are built.
 */
#include <gtest/gtest.h>

#include <string>

#include "apps/ninja/GameWindow.h"
#include "platform/localization/Localization.h"

namespace apps {
namespace {

using platform::Localization;

class GameWindowTest : public ::testing::Test {
 protected:
  // The table is shared by the whole process, so the one-entry table set by a test would otherwise
  // stay in place for later tests.
  void TearDown() override { ASSERT_TRUE(Localization::Load(Localization::DefaultFile())); }
};

TEST_F(GameWindowTest, TheCommandLineSizesTheWindowAndTheLocaleTitlesIt) {
  std::string error;
  const auto line = CommandLine::Parse({"--width", "300", "--height", "600", "--fullscreen"}, error);
  ASSERT_TRUE(line) << error;

  ASSERT_TRUE(Localization::Load(Localization::DefaultFile()));
  const engine::WindowOptions options = GameWindowOptions(*line);
  EXPECT_EQ(options.width, 300);
  EXPECT_EQ(options.height, 600);
  EXPECT_TRUE(options.fullscreen);
  EXPECT_EQ(options.title, "닌자");

  // The title is the table's text, not one written into the program.
  Localization::SetTable({{"window_title", "test title"}});
  EXPECT_EQ(GameWindowOptions(*line).title, "test title");
}

}  // namespace
}  // namespace apps
