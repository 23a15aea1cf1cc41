/*
 * Tests loading text tables from JSON files, looking up keys, and the errors logged when either
 * fails. Test tables are written to a temporary directory, and a log sink gathers the Error
 * records for comparison. The table is static state that outlives a test, so teardown loads the
 * default file again.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "engine/base/Log.h"
#include "platform/localization/Localization.h"

namespace platform {
namespace {

class LocalizationTest : public ::testing::Test {
 protected:
  std::vector<std::string> errors;
  // Declared after errors, so it is destroyed first and its callback never writes to a dead
  // vector.
  engine::ScopedLogSink sink{[this](const engine::LogRecord& r) {
    if (r.level == engine::LogLevel::Error) errors.push_back(r.text);
  }};
  // The process id keeps test processes running at the same time out of each other's directory.
  std::filesystem::path dir = std::filesystem::temp_directory_path() / ("ninja-locale-" + std::to_string(::getpid()));
  void SetUp() override { std::filesystem::create_directories(dir); }
  void TearDown() override {
    std::filesystem::remove_all(dir);
    ASSERT_TRUE(Localization::Load(Localization::DefaultFile()));
  }
  std::filesystem::path Write(const std::string& name, const std::string& text) {
    // The temporary stream dies at the end of this statement, which flushes and closes the file
    // before a caller loads it.
    std::ofstream(dir / name) << text;
    return dir / name;
  }
};

TEST_F(LocalizationTest, TheShippedTableNamesEveryItemInKorean) {
  ASSERT_TRUE(Localization::Load(Localization::DefaultFile()));
  EXPECT_EQ(Localization::Get("Yusung"), "유성");
  EXPECT_EQ(Localization::Get("Plant"), "식물");
  EXPECT_TRUE(errors.empty());
}

TEST_F(LocalizationTest, AMissingKeyShowsTheKeyAndIsReportedOnce) {
  Localization::SetTable({{"start1-1", "시작"}});
  EXPECT_EQ(Localization::Get("start1-1"), "시작");
  EXPECT_EQ(Localization::Get("tutorial9"), "tutorial9");
  EXPECT_EQ(Localization::Get("tutorial9"), "tutorial9");
  EXPECT_THAT(errors, ::testing::ElementsAre("Localization: no text for key \"tutorial9\""));
}

TEST_F(LocalizationTest, ABadTableFileIsRefusedAndTheOldTableStays) {
  Localization::SetTable({{"kept", "그대로"}});
  EXPECT_FALSE(Localization::Load(Write("broken.json", "{\"a\": ")));
  EXPECT_FALSE(Localization::Load(Write("numbers.json", "{\"a\": 1}")));
  EXPECT_FALSE(Localization::Load(dir / "missing.json"));
  EXPECT_EQ(Localization::Get("kept"), "그대로");
  // One error for each refused file: cut-off JSON, a value that is not a string, and a missing
  // file.
  EXPECT_EQ(errors.size(), 3u);
  EXPECT_TRUE(Localization::Load(Write("good.json", "{\"a\": \"가\"}")));
  EXPECT_EQ(Localization::Get("a"), "가");
}

}  // namespace
}  // namespace platform
