/*
 * Checks looking up, loading and formatting texts through the static Localization calls, together
 * with the errors these log. The table belongs to no fixture object, so a test swaps it with
 * SetTable or Load and TearDown loads the default file back for the next one. Error records land
 * in errors while a test runs, which lets it check the returned text and the report side by side.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "engine/base/Log.h"
#include "platform/localization/Localization.h"
#include "tests/support/ScratchFolder.h"

namespace platform {
namespace {

class LocalizationTest : public ::testing::Test {
 protected:
  std::vector<std::string> errors;
  // The callback writes to errors, so errors is declared first: it exists before the sink and is
  // destroyed after it.
  engine::ScopedLogSink sink{[this](const engine::LogRecord& r) {
    if (r.level == engine::LogLevel::Error) errors.push_back(r.text);
  }};
  test_support::ScratchFolder scratch_{"ninja-locale"};
  const std::filesystem::path dir = scratch_.Path();
  void TearDown() override { ASSERT_TRUE(Localization::Load(Localization::DefaultFile())); }
  std::filesystem::path Write(const std::string& name, const std::string& text) {
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // path is handed to Load.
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
  // This is valid JSON, but a value that is not a string is refused too.
  EXPECT_FALSE(Localization::Load(Write("numbers.json", "{\"a\": 1}")));
  EXPECT_FALSE(Localization::Load(dir / "missing.json"));
  EXPECT_EQ(Localization::Get("kept"), "그대로");
  EXPECT_EQ(errors.size(), 3u);
  EXPECT_TRUE(Localization::Load(Write("good.json", "{\"a\": \"가\"}")));
  EXPECT_EQ(Localization::Get("a"), "가");
}

TEST_F(LocalizationTest, FormatFillsNumberedPlaceholdersAndLeavesTheRestAsWritten) {
  // Numbers index the arguments from zero and may appear in any order or repeatedly: "two" with
  // {"500", "유성"} puts 유성 first. In "braces" just the inner {0} is replaced, which leaves {x}.
  Localization::SetTable({{"two", "{1}에게 {0}실버"},
                          {"twice", "{0}/{0}"},
                          {"unfilled", "{0}와 {2}"},
                          {"not_a_placeholder", "{a} {} {0"},
                          {"braces", "{{0}}"}});
  struct Case {
    std::string_view key;
    std::vector<std::string> arguments;
    std::string expected;
  };
  const Case cases[] = {
      {"two", {"500", "유성"}, "유성에게 500실버"}, {"twice", {"3"}, "3/3"},  {"unfilled", {"가"}, "가와 {2}"},
      {"not_a_placeholder", {"x"}, "{a} {} {0"},    {"braces", {"x"}, "{x}"}, {"missing_key", {"x"}, "missing_key"},
  };
  for (const Case& c : cases) EXPECT_EQ(Localization::Format(c.key, c.arguments), c.expected) << c.key;
  EXPECT_THAT(errors, ::testing::ElementsAre("Localization: no text for key \"missing_key\""));
}

TEST_F(LocalizationTest, TheEmptyKeyIsTheEmptyTextAndNoError) {
  EXPECT_EQ(Localization::Get(""), "");
  EXPECT_FALSE(Localization::Has(""));
  EXPECT_TRUE(errors.empty());
  // A file may still give the empty key a text of its own, and then it is found.
  Localization::SetTable({{"", "빈"}});
  EXPECT_EQ(Localization::Get(""), "빈");
}

}  // namespace
}  // namespace platform
