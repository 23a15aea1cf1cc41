/*
 * Checks the command line parser from both sides: accepted flags must land in the right fields of
 * the result, and refused combinations must give an exact message. Parse returns something that
 * tests false on refusal and fills the error string passed to it. The first test therefore prints
 * that string when a parse unexpectedly fails, and the second compares it word for word.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "apps/ninja/CommandLine.h"

namespace apps {
namespace {

using Args = std::vector<std::string>;

// Each group parses its own argument list, so flags of one group cannot influence another. The
// ASSERT after each parse ends the test before an absent result is dereferenced.
TEST(CommandLineTest, ReadsThePlayFlags) {
  std::string error;
  // The repeated --assets-extra must collect both folders in the order given, and the spawn's
  // negative second number must be read as part of the value, not as a flag.
  const auto line = CommandLine::Parse({"--headless", "--map", "Stages/One", "--assets-extra", "a", "--assets-extra",
                                        "b", "--spawn", "2.5,-1", "--trace", "--input", "in.jsonl"},
                                       error);
  ASSERT_TRUE(line) << error;
  EXPECT_EQ(line->map, "Stages/One");
  EXPECT_EQ(line->assetFolders, (std::vector<std::string>{"a", "b"}));
  ASSERT_TRUE(line->spawn);
  EXPECT_FLOAT_EQ(line->spawn->x, 2.5f);
  EXPECT_FLOAT_EQ(line->spawn->y, -1.0f);
  EXPECT_TRUE(line->trace);
  // No frame count was passed, and the result has to tell that apart from a given one.
  EXPECT_FALSE(line->framesGiven);

  // Recording belongs to play in a window, so this list leaves out --headless; the refusal table
  // covers the two together.
  const auto recording = CommandLine::Parse({"--map", "Flat", "--record", "run.jsonl"}, error);
  ASSERT_TRUE(recording) << error;
  EXPECT_EQ(recording->recordFile, "run.jsonl");
  EXPECT_FALSE(recording->headless);

  // Stages are numbered through both seasons, eight to a season: (season - 1) * 8 + stage, so 2-1
  // gives 8 + 1 = 9. The four cases are the first and last stage of each season, where an
  // off-by-one would show.
  for (const auto& [text, code] :
       {std::pair{"1-1", 1}, std::pair{"1-8", 8}, std::pair{"2-1", 9}, std::pair{"2-8", 16}}) {
    const auto stage = CommandLine::Parse({"--stage", text}, error);
    ASSERT_TRUE(stage) << error;
    EXPECT_EQ(stage->stage, code) << text;
    EXPECT_FALSE(stage->training);
  }
  const auto training = CommandLine::Parse({"--stage", "1-2", "--training"}, error);
  ASSERT_TRUE(training) << error;
  EXPECT_TRUE(training->training);

  const auto server = CommandLine::Parse({"--room-server", "rooms.example.org:7500"}, error);
  ASSERT_TRUE(server) << error;
  EXPECT_EQ(server->roomServerHost, "rooms.example.org");
  EXPECT_EQ(server->roomServerPort, 7500);

  // The last name is exactly as long as the limit allows; the refusal table has one of 33
  // characters, just past the 32 its message states.
  for (const std::string& name : Args{"alice", "Bot_2", "p-1", std::string(CommandLine::MAX_PROFILE_CHARACTERS, 'n')}) {
    const auto profile = CommandLine::Parse({"--headless", "--profile", name}, error);
    ASSERT_TRUE(profile) << error;
    EXPECT_EQ(profile->profile, name);
  }
}

TEST(CommandLineTest, RefusesWhatDoesNotGoTogether) {
  // Each row is one argument list and the whole message expected for it. Rows range from missing
  // values and malformed numbers or stages to flags that conflict or lack a partner. Where a list
  // breaks two rules the row also fixes which is reported: --headless with --trace and no map must
  // ask for --map. The profile rows include path pieces such as "../bob" and "." as well as
  // non-ASCII letters, all outside the permitted characters.
  const struct {
    Args args;
    std::string error;
  } cases[] = {
      {{"--map"}, "--map needs a value"},
      {{"--map", "Flat", "--spawn"}, "--spawn needs a value"},
      {{"--map", "Flat", "--spawn", "3"}, "--spawn needs two numbers as X,Y (world units), not \"3\""},
      {{"--map", "Flat", "--spawn", "3,y"}, "--spawn needs two numbers as X,Y (world units), not \"3,y\""},
      {{"--map", "Flat", "--spawn", "3,4,5"}, "--spawn needs two numbers as X,Y (world units), not \"3,4,5\""},
      {{"--map", "Flat", "--spawn", "nan,1"}, "--spawn needs two numbers as X,Y (world units), not \"nan,1\""},
      {{"--map", "Flat", "--scene", "MainScene"},
       "--check-scene, --scene, --map and --stage each name a start; give one"},
      {{"--check-scene", "--map", "Flat"}, "--check-scene, --scene, --map and --stage each name a start; give one"},
      {{"--stage", "1-1", "--map", "Flat"}, "--check-scene, --scene, --map and --stage each name a start; give one"},
      {{"--training"}, "--training needs --stage"},
      {{"--stage", "3-1"}, "--stage needs a story stage as SEASON-STAGE, 1-1 to 2-8, not \"3-1\""},
      {{"--stage", "1-9"}, "--stage needs a story stage as SEASON-STAGE, 1-1 to 2-8, not \"1-9\""},
      {{"--stage", "0-1"}, "--stage needs a story stage as SEASON-STAGE, 1-1 to 2-8, not \"0-1\""},
      {{"--stage", "7"}, "--stage needs a story stage as SEASON-STAGE, 1-1 to 2-8, not \"7\""},
      {{"--stage", "1-1x"}, "--stage needs a story stage as SEASON-STAGE, 1-1 to 2-8, not \"1-1x\""},
      {{"--headless", "--trace"}, "--trace needs --map"},
      {{"--headless", "--spawn", "1,1"}, "--spawn needs --map"},
      {{"--map", "Flat", "--trace"}, "--trace prints a headless run; add --headless"},
      {{"--map", "Flat", "--input", "run.jsonl"}, "--input replays into a headless run; add --headless"},
      {{"--headless", "--map", "Flat", "--record", "r.jsonl"},
       "--record records play in a window; replay the file with --headless --input"},
      {{"--profile", ""}, "--profile needs a name of 1 to 32 letters, digits, - or _, not \"\""},
      {{"--profile", "../bob"}, "--profile needs a name of 1 to 32 letters, digits, - or _, not \"../bob\""},
      {{"--profile", "a/b"}, "--profile needs a name of 1 to 32 letters, digits, - or _, not \"a/b\""},
      {{"--profile", "bob smith"}, "--profile needs a name of 1 to 32 letters, digits, - or _, not \"bob smith\""},
      {{"--profile", "."}, "--profile needs a name of 1 to 32 letters, digits, - or _, not \".\""},
      {{"--profile", "닌자"}, "--profile needs a name of 1 to 32 letters, digits, - or _, not \"닌자\""},
      {{"--profile", "nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn"},
       "--profile needs a name of 1 to 32 letters, digits, - or _, not \"nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn\""},
  };
  for (const auto& test : cases) {
    // A fresh string for each row, so a message left by the previous row cannot satisfy this one.
    std::string error;
    // The first argument labels a failure; every row has at least one, which front() requires.
    EXPECT_FALSE(CommandLine::Parse(test.args, error)) << test.args.front();
    EXPECT_EQ(error, test.error);
  }
}

}  // namespace
}  // namespace apps
