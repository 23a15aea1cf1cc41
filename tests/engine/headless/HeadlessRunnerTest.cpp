/*
 * Tests scripted runs without a window: InputScript::Parse turns lines of JSON into frame-ordered
 * commands, and HeadlessRunner plays them against the engine while writing JSON lines to a stream.
 * The first tests feed the parser bad input and compare the exact error text. The others share a
 * fixture whose scene holds a component that records the frames in which space was held, so the
 * timing of input can be read from plain numbers. Commands and wait checks must be set up before
 * Run, which plays the script and returns an exit code.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include "engine/base/Log.h"
#include "engine/headless/HeadlessHarness.h"
#include "engine/headless/HeadlessRunner.h"

namespace engine {
namespace {

using ::testing::HasSubstr;

// One refused line and the reason expected for it. The message leaves out the "file:line: "
// prefix, which the test adds.
struct BadScript {
  const char* text;
  const char* message;
};

class BadScriptTest : public ::testing::TestWithParam<BadScript> {};

TEST_P(BadScriptTest, IsRefusedWithTheLineAndTheReason) {
  std::istringstream in(std::string("{\"frame\": 1, \"key\": \"space\", \"down\": true}\n") + GetParam().text);
  std::string error;
  EXPECT_FALSE(InputScript::Parse(in, "script.jsonl", error));
  EXPECT_EQ(error, std::string("script.jsonl:2: ") + GetParam().message);
}

// Several cases sit at the edge of a type. 1e300 is a valid double but far beyond the largest
// float, about 3.4e38. 4294967296 is 2^32, which cut down to 32 bits would become 0 and pass for
// an ordinary finger, so the range has to be checked before the conversion. Frame numbers and
// "within" both start at 1, hence the two zero cases.
INSTANTIATE_TEST_SUITE_P(
    Script, BadScriptTest,
    ::testing::Values(BadScript{"{frame: 2}", "not a JSON object"},
                      BadScript{"[1, 2]", "each line must be a JSON object"},
                      BadScript{"{\"key\": \"space\", \"down\": true}", "\"frame\" must be an integer of at least 1"},
                      BadScript{"{\"frame\": 0, \"query\": \"x\"}", "\"frame\" must be an integer of at least 1"},
                      BadScript{"{\"frame\": 2, \"key\": \"hyper\", \"down\": true}", "unknown key \"hyper\""},
                      BadScript{"{\"frame\": 2, \"key\": \"space\"}", "a key line needs \"down\": true or false"},
                      BadScript{"{\"frame\": 2, \"pointer\": \"tap\", \"x\": 1, \"y\": 2}",
                                "\"pointer\" must be \"down\", \"move\" or \"up\""},
                      BadScript{"{\"frame\": 2, \"pointer\": \"down\", \"x\": 1}",
                                "a pointer line needs numeric \"x\" and \"y\" within the range of a float"},
                      BadScript{"{\"frame\": 2, \"pointer\": \"down\", \"x\": 1e300, \"y\": 2}",
                                "a pointer line needs numeric \"x\" and \"y\" within the range of a float"},
                      BadScript{"{\"frame\": 2, \"pointer\": \"down\", \"x\": 1, \"y\": 2, \"finger\": 4294967296}",
                                "\"finger\" must be an integer that fits an int"},
                      BadScript{"{\"frame\": 2, \"pointer\": \"up\", \"x\": 1, \"y\": 2, \"finger\": 1.5}",
                                "\"finger\" must be an integer that fits an int"},
                      BadScript{"{\"frame\": 2, \"wait\": 5}", "\"wait\" must be a string"},
                      BadScript{"{\"frame\": 2, \"query\": \"x\", \"within\": 3}", "\"within\" belongs to a wait line"},
                      BadScript{"{\"frame\": 2, \"showing\": \"1\"}", "\"showing\" belongs to a wait line"},
                      BadScript{"{\"frame\": 2, \"wait\": \"x\", \"showing\": 1}", "\"showing\" must be a string"},
                      BadScript{"{\"frame\": 2, \"wait\": \"x\", \"within\": 0}",
                                "\"within\" must be a number of frames of at least 1"}));

TEST(InputScriptTest, LinesOutOfFrameOrderAreRefusedNamingTheLine) {
  std::istringstream in(
      "{\"frame\": 2, \"key\": \"space\", \"down\": true}\n"
      "{\"frame\": 5, \"query\": \"a\"}\n"
      "\n"
      "{\"frame\": 5, \"query\": \"b\"}\n"
      "{\"frame\": 4, \"key\": \"space\", \"down\": false}\n");
  std::string error;
  EXPECT_FALSE(InputScript::Parse(in, "script.jsonl", error));
  EXPECT_EQ(error, "script.jsonl:5: frame 4 comes after frame 5 of line 4; lines must be in frame order");
}

// Remembers whether space was held in each frame.
class KeyWatcher : public Component {
 public:
  std::vector<std::int64_t> heldFrames;
  // Input for a frame is applied before this runs. A press in frame 2 and a release in frame 4
  // therefore record 2 and 3, but not 4.
  void Update() override {
    if (Input::GetKey(Key::Space)) heldFrames.push_back(Time::FrameCount());
  }
};

class HeadlessRunnerTest : public ::testing::Test {
 protected:
  HeadlessHarness harness;
  // Refers into harness and so must be declared after it, as members are initialised in order of
  // declaration.
  Engine& engine = harness.GetEngine();
  std::ostringstream out;
  // Null until the Arena scene is built, which happens inside Run; read it after a run that got
  // that far.
  KeyWatcher* watcher = nullptr;

  void SetUp() override {
    engine.Scenes().Register("Arena", [this](Engine& e) {
      GameObject* player = e.CreateObject("Player");
      watcher = player->AddComponent<KeyWatcher>();
      // Hand is a child of Player, which stays at the origin, so its local and world positions are
      // both (1, 2, 0).
      e.CreateObject("Hand", &player->transform())->transform().SetLocalPosition({1.0f, 2.0f, 0.0f});
      Log::Debug("arena ready");
    });
  }

  // parse throws on text that is not JSON, so a stray plain line in the output fails the test that
  // calls this.
  std::vector<nlohmann::json> Lines() const {
    std::vector<nlohmann::json> lines;
    std::istringstream in(out.str());
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
  }

  // Parses a script that is expected to be valid and reports the parser's own error if it is not.
  static InputScript Script(const std::string& text) {
    std::istringstream in(text);
    std::string error;
    auto script = InputScript::Parse(in, "test", error);
    EXPECT_TRUE(script) << error;
    return *script;
  }
};

TEST_F(HeadlessRunnerTest, RunsTheScriptAndPrintsLogsQueriesAndASummary) {
  HeadlessRunner runner(engine, out);
  HeadlessRunner::Options options;
  options.frames = 4;
  // The line starting with # is a comment and gives no command.
  options.script = Script(
      "# hold space in frames 2 and 3\n"
      "{\"frame\": 2, \"key\": \"space\", \"down\": true}\n"
      "{\"frame\": 3, \"query\": \"Player/Hand\"}\n"
      "{\"frame\": 3, \"query\": \"Ghost\"}\n"
      "{\"frame\": 4, \"key\": \"space\", \"down\": false}\n");
  ASSERT_EQ(runner.Run(options), 0);
  EXPECT_EQ(watcher->heldFrames, (std::vector<std::int64_t>{2, 3}));

  const auto lines = Lines();
  ASSERT_FALSE(lines.empty());
  const auto find = [&](const std::string& type, const std::string& key, const nlohmann::json& value) {
    return std::find_if(lines.begin(), lines.end(), [&](const nlohmann::json& l) {
      // contains comes before the lookup, because a const json object must not be indexed with a
      // key it lacks.
      return l["type"] == type && l.contains(key) && l[key] == value;
    });
  };
  EXPECT_NE(find("log", "text", "arena ready"), lines.end());
  EXPECT_NE(find("scene", "name", "Arena"), lines.end());
  auto hand = find("object", "path", "Player/Hand");
  ASSERT_NE(hand, lines.end());
  EXPECT_EQ((*hand)["frame"], 3);
  EXPECT_EQ((*hand)["position"], nlohmann::json({1.0, 2.0, 0.0}));
  auto ghost = find("object", "path", "Ghost");
  // A query for an object that does not exist still prints a line, with found set to false, and
  // the run goes on to return 0.
  ASSERT_NE(ghost, lines.end());
  EXPECT_EQ((*ghost)["found"], false);
  EXPECT_EQ(lines.back()["type"], "summary");
  EXPECT_EQ(lines.back()["frames"], 4);
}

TEST_F(HeadlessRunnerTest, UnknownSceneOrCommandIsAnErrorBeforeAnythingRuns) {
  HeadlessRunner runner(engine, out);
  HeadlessRunner::Options options;
  options.scene = "Nowhere";
  EXPECT_EQ(runner.Run(options), 2);
  // The message is printed inside a JSON string, so its quotes appear escaped in the output.
  EXPECT_THAT(out.str(), HasSubstr("unknown scene \\\"Nowhere\\\""));

  // Empties the stream, so the next check cannot match text from the first run.
  out.str("");
  options.scene = "Arena";
  // The parser accepts a command it does not know, since programs can add their own. Run is what
  // refuses it, by comparing the script with the registered commands.
  options.script = Script("{\"frame\": 1, \"teleport\": [1, 2]}\n");
  EXPECT_EQ(runner.Run(options), 2);
  EXPECT_THAT(out.str(), HasSubstr("input line 1: unknown command \\\"teleport\\\""));
  // Arena exists, yet it was not loaded: the commands are checked before the scene starts.
  EXPECT_EQ(engine.ActiveSceneName(), "");
}

TEST_F(HeadlessRunnerTest, ProgramsExtendTheScriptWithTheirOwnCommands) {
  HeadlessRunner runner(engine, out);
  std::vector<std::int64_t> seen;
  // The handler gets the whole line, so it can read both the frame and its own arguments from
  // data.
  runner.AddCommand("teleport", [&](const ScriptLine& line) {
    seen.push_back(line.frame);
    runner.Emit("teleported", {{"to", line.data["teleport"]}});
  });
  HeadlessRunner::Options options;
  options.frames = 3;
  options.script = Script("{\"frame\": 2, \"teleport\": [1, 2]}\n");
  ASSERT_EQ(runner.Run(options), 0);
  EXPECT_EQ(seen, (std::vector<std::int64_t>{2}));
  // The text also fixes the order of the keys: "type" first, then the fields given to Emit.
  EXPECT_THAT(out.str(), HasSubstr("\"type\":\"teleported\",\"to\":[1,2]"));
}

TEST_F(HeadlessRunnerTest, AWaitHoldsTheLinesAfterItUntilItsStateComes) {
  HeadlessRunner runner(engine, out);
  HeadlessRunner::Options options;
  options.frames = 10;
  options.script = Script(
      "{\"frame\": 2, \"key\": \"space\", \"down\": true}\n"
      "{\"frame\": 3, \"wait\": \"ready\"}\n"
      "{\"frame\": 3, \"key\": \"space\", \"down\": false}\n"
      "{\"frame\": 5, \"key\": \"space\", \"down\": true}\n"
      "{\"frame\": 6, \"key\": \"space\", \"down\": false}\n");
  std::vector<std::string> asked;
  // "ready" comes once five frames have run, so the wait passes before frame 6.
  options.script->SetWaitCheck([&](const ScriptLine& line) {
    asked.push_back(line.data["wait"].get<std::string>());
    return engine.GetClock().frameCount >= 5;
  });
  ASSERT_EQ(runner.Run(options), 0);
  // Held from frame 3 to 5: the release due in frame 3 comes in frame 6, and the press due
  // in frame 5 three frames late as well.
  EXPECT_EQ(watcher->heldFrames, (std::vector<std::int64_t>{2, 3, 4, 5, 8}));
  // The last release moves by the same three frames, from 6 to 9, which is why 8 is the final
  // frame held and 10 frames are enough.
  EXPECT_EQ(asked, std::vector<std::string>(4, "ready"));
  EXPECT_EQ(options.script->WaitFailure(), "");
}

TEST_F(HeadlessRunnerTest, AWaitThatHoldsPastItsLimitStopsTheScriptAndSaysWhere) {
  HeadlessRunner runner(engine, out);
  HeadlessRunner::Options options;
  options.frames = 12;
  options.script = Script(
      "{\"frame\": 2, \"wait\": \"Door/Open\", \"within\": 3}\n"
      "{\"frame\": 2, \"key\": \"space\", \"down\": true}\n");
  int checks = 0;
  // A check that stays false uses up the limit of 3, one call for each frame.
  options.script->SetWaitCheck([&](const ScriptLine&) {
    ++checks;
    return false;
  });
  // Giving up on a wait does not change the exit code; callers have to ask WaitFailure.
  ASSERT_EQ(runner.Run(options), 0);
  EXPECT_EQ(options.script->WaitFailure(), "input line 1: \"Door/Open\" did not come within 3 frames");
  EXPECT_EQ(checks, 3);  // not asked again once it gave up
  // The press after the wait is dropped for good, though the run goes on to frame 12.
  EXPECT_TRUE(watcher->heldFrames.empty());
}

}  // namespace
}  // namespace engine
