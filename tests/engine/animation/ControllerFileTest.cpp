/*
 * Checks how controller files are turned into states, transitions and parameters, and what is said
 * when one is refused. A good file is read and its contents compared; then a table of faulty texts
 * is written to one file in turn, each to be refused with a message giving the file, the object
 * and the field. The last test goes through the ResourceCache instead of calling the reader
 * directly, to see what ends up in the log.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/animation/AnimationController.h"
#include "engine/base/Log.h"
#include "tests/engine/sprites/TestAssets.h"

namespace engine {
namespace {

using ::testing::HasSubstr;
using testing::TempAssets;

class ControllerFileTest : public ::testing::Test {
 protected:
  TempAssets assets{"animations"};
  ResourceCache cache;

  // This one registration covers sprites too: the tests load Sprite through the same cache without
  // further set-up.
  void SetUp() override { RegisterAnimationLoaders(cache); }
};

TEST_F(ControllerFileTest, ReadsStatesFramesAndTransitionsInFileOrder) {
  std::string error;
  auto controller = ReadAnimationController(cache, "Animations/Hero", &error);
  ASSERT_NE(controller, nullptr) << error;
  EXPECT_EQ(controller->states.size(), 7u);
  // The entry state and the transition targets are kept as indices into `states`, not as names, so
  // the names written in the file have been resolved by now.
  const AnimatorState& idle = controller->states[static_cast<std::size_t>(controller->entryState)];
  EXPECT_EQ(idle.name, "Idle");
  EXPECT_EQ(idle.frames.size(), 4u);
  EXPECT_EQ(idle.frames[3], cache.Load<Sprite>("Sprites/Hero#Idle_3"));
  // Four frames at 10 a second.
  EXPECT_NEAR(idle.Length(), 0.4, 1e-9);
  // Asserted rather than expected, because index 2 is used next and would be out of range in a
  // shorter list.
  ASSERT_EQ(idle.transitions.size(), 3u);
  EXPECT_EQ(controller->states[static_cast<std::size_t>(idle.transitions[2].target)].name, "Dash");
  const AnimatorCondition& dash = idle.transitions[2].conditions.at(0);
  EXPECT_EQ(dash.mode, AnimatorCondition::Mode::Greater);
  EXPECT_EQ(dash.floatValue, 5.0f);
  const AnimatorState& run = controller->states[static_cast<std::size_t>(controller->FindState("Run"))];
  // Run is left when its bool is false, and that becomes a mode of its own instead of a comparison
  // value.
  EXPECT_EQ(run.transitions.at(0).conditions.at(0).mode, AnimatorCondition::Mode::IsFalse);
  EXPECT_TRUE(run.loop);  // loops unless told otherwise
  ASSERT_EQ(controller->anyStateTransitions.size(), 2u);
  EXPECT_TRUE(controller->anyStateTransitions[1].canTransitionToSelf);
}

TEST_F(ControllerFileTest, RefusedFilesNameTheFileTheObjectAndTheField) {
  // One parameter of each type, so that the condition cases can break the rules of each.
  const std::string parameters = R"("parameters": [{"name": "Run", "type": "bool"}, {"name": "Jump", "type": "trigger"},
      {"name": "Speed", "type": "float"}, {"name": "Hp", "type": "int"}])";
  // Wraps a list of states into a whole file. `rest` is pasted in after the states, so it has to
  // start with a comma.
  auto file = [&](const std::string& states, const std::string& rest = "") {
    return "{" + parameters + R"(, "states": [)" + states + "]" + rest + "}";
  };
  // Makes a state that is valid by itself; `fields` is appended in the same way, comma included.
  auto idle = [](const std::string& fields) {
    return R"({"name": "Idle", "frames": ["Sprites/Hero#Idle_0"], "frameRate": 10)" + fields + "}";
  };
  auto transition = [&](const std::string& body) { return file(idle(R"(, "transitions": [)" + body + "]")); };
  // Puts one condition into one transition of Idle back to itself. A fault in `body` is therefore
  // reported under transitions[0].conditions[0].
  auto condition = [&](const std::string& body) {
    return transition(R"({"to": "Idle", "conditions": [)" + body + "]}");
  };
  // Replaces the shared parameter list and adds a valid state, so that the parameters are the only
  // thing to refuse.
  auto parameter = [&](const std::string& body) {
    return R"({"parameters": [)" + body + R"(], "states": [)" + idle("") + "]}";
  };
  struct Case {
    std::string text;
    // A state or parameter can be named only if it has a name. One without is reported from the
    // top level by its index, as in states[1].name, and so are any-state transitions.
    std::string object;  // empty: the file's top level
    // Part of the message is enough: some entries stop early, such as "must list", and leave the
    // rest of the wording free.
    std::string problem;
  };
  // Where a text has two faults, the entry also fixes which one is reported. A condition on Speed
  // with "above" lacks a valid comparison too, but the unknown field is what must be named; a
  // state with neither name nor frames is refused for its name.
  const Case cases[] = {
      {R"({"states": [)", "", "not valid JSON"},
      {file(idle(""), R"(, "layers": [])"), "", "field 'layers': unknown field"},
      {R"({"parameters": []})", "", "field 'states': missing"},
      {file(""), "", "field 'states': must list at least one state"},
      {file(idle("") + R"(, {"frameRate": 1})"), "", "field 'states[1].name': missing"},
      {file(idle("") + "," + idle("")), "state 'Idle'", "field 'name': another state has the same name"},
      {file(R"({"name": "Idle", "frameRate": 10})"), "state 'Idle'", "field 'frames': missing"},
      {file(R"({"name": "Idle", "frames": [], "frameRate": 10})"), "state 'Idle'", "field 'frames': must list"},
      {file(R"({"name": "Idle", "frames": [3], "frameRate": 10})"), "state 'Idle'", "field 'frames[0]': must be"},
      {file(R"({"name": "Idle", "frames": ["Sprites/Hero#Idle_0", "Sprites/Hero#Nope"], "frameRate": 10})"),
       "state 'Idle'", "field 'frames[1]': sprite 'Sprites/Hero#Nope': "},
      {file(R"({"name": "Idle", "frames": ["Sprites/Gone#A"], "frameRate": 10})"), "state 'Idle'",
       "field 'frames[0]': sprite 'Sprites/Gone#A': "},
      {file(R"({"name": "Idle", "frames": ["Sprites/Hero#Idle_0"]})"), "state 'Idle'", "field 'frameRate': missing"},
      {file(R"({"name": "Idle", "frames": ["Sprites/Hero#Idle_0"], "frameRate": 0})"), "state 'Idle'",
       "field 'frameRate': must be positive"},
      {file(idle(R"(, "loop": "yes")")), "state 'Idle'", "field 'loop': must be true or false"},
      {file(idle(R"(, "speed": 2)")), "state 'Idle'", "field 'speed': unknown field"},
      {transition(R"({"to": "Nowhere", "conditions": [{"parameter": "Run"}]})"), "state 'Idle'",
       "field 'transitions[0].to': no state 'Nowhere'"},
      {transition(R"({"to": "Idle"})"), "state 'Idle'",
       "field 'transitions[0].conditions': a transition without exit time needs at least one condition"},
      {transition(R"({"to": "Idle", "hasExitTime": true, "exitTime": 1.5})"), "state 'Idle'",
       "field 'transitions[0].exitTime': must lie within 0..1"},
      {transition(R"({"to": "Idle", "exitTime": 0.5, "conditions": [{"parameter": "Run"}]})"), "state 'Idle'",
       "field 'transitions[0].exitTime': is given but hasExitTime is not true"},
      {transition(R"({"to": "Idle", "hasExitTime": true, "canTransitionToSelf": true})"), "state 'Idle'",
       "field 'transitions[0].canTransitionToSelf': only any-state transitions"},
      {condition(R"({"parameter": "Runn"})"), "state 'Idle'",
       "field 'transitions[0].conditions[0].parameter': no parameter 'Runn'"},
      {condition(R"({"parameter": "Run", "greater": 1})"), "state 'Idle'",
       "field 'transitions[0].conditions[0].greater': a bool parameter is tested with equals"},
      {condition(R"({"parameter": "Run", "equals": 1})"), "state 'Idle'",
       "field 'transitions[0].conditions[0].equals': must be true or false"},
      {condition(R"({"parameter": "Jump", "equals": true})"), "state 'Idle'",
       "field 'transitions[0].conditions[0].equals': a trigger condition only names the trigger"},
      {condition(R"({"parameter": "Speed"})"), "state 'Idle'",
       "field 'transitions[0].conditions[0].parameter': a float parameter needs one of"},
      {condition(R"({"parameter": "Hp", "greater": 1.5})"), "state 'Idle'",
       "field 'transitions[0].conditions[0].greater': must be a whole number"},
      {condition(R"({"parameter": "Speed", "greater": 1, "less": 2})"), "state 'Idle'",
       "field 'transitions[0].conditions[0].less': a condition takes only one"},
      {condition(R"({"parameter": "Speed", "above": 1})"), "state 'Idle'",
       "field 'transitions[0].conditions[0].above': unknown field"},
      {parameter(R"({"name": "Run", "type": "string"})"), "parameter 'Run'",
       "field 'type': must be bool, trigger, float or int"},
      {parameter(R"({"name": "Jump", "type": "trigger", "default": true})"), "parameter 'Jump'",
       "field 'default': a trigger has no default"},
      {parameter(R"({"name": "Run", "type": "bool", "default": 1})"), "parameter 'Run'",
       "field 'default': must be true or false"},
      {parameter(R"({"name": "Run", "type": "bool"}, {"name": "Run", "type": "int"})"), "parameter 'Run'",
       "field 'name': another parameter has the same name"},
      {parameter(R"({"type": "bool"})"), "", "field 'parameters[0].name': missing"},
      {file(idle(""), R"(, "entry": "Nowhere")"), "", "field 'entry': no state 'Nowhere'"},
      {file(idle(""), R"(, "anyState": [{"to": "Nowhere", "conditions": [{"parameter": "Run"}]}])"), "",
       "field 'anyState[0].to': no state 'Nowhere'"},
  };
  const std::string path = assets.Path("Animations/Bad.json").string();
  for (const Case& c : cases) {
    // The same file is overwritten for each case, so the reader has to read it afresh each time; a
    // remembered result would bring back the error of an earlier case.
    assets.Write("Animations/Bad.json", c.text);
    std::string error;
    EXPECT_EQ(ReadAnimationController(cache, "Animations/Bad", &error), nullptr) << c.text;
    EXPECT_THAT(error, HasSubstr(path + ": ")) << c.text;
    // An empty object only skips this check; it does not prove that the message names no object.
    if (!c.object.empty()) {
      // The colons on both sides make the object a complete part of the message, between the
      // file's path and the field.
      EXPECT_THAT(error, HasSubstr(": " + c.object + ": ")) << c.text;
    }
    EXPECT_THAT(error, HasSubstr(c.problem)) << c.text;
  }
}

TEST_F(ControllerFileTest, UnknownFrameIsOneDetailedLineThroughTheCache) {
  // The first frame exists and the second does not, so the message must point at frames[1].
  assets.Write("Animations/Bad.json",
               R"({"states": [{"name": "Idle", "frames": ["Sprites/Hero#Idle_0", "Sprites/Hero#Nope"],
                                "frameRate": 10}]})");
  std::vector<std::string> errors;
  ScopedLogSink sink([&](const LogRecord& record) {
    if (record.level == LogLevel::Error) errors.push_back(record.text);
  });
  EXPECT_EQ(cache.Load<AnimationController>("Animations/Bad"), nullptr);
  // Reporting the missing sprite on a line of its own would make three. The assertion also guards
  // the indexing below.
  ASSERT_EQ(errors.size(), 2u);  // the loader's line, then the cache's own
  EXPECT_THAT(errors[0], HasSubstr("Bad.json: state 'Idle': field 'frames[1]': sprite 'Sprites/Hero#Nope': "));
  // The same line goes on with the reason from the sprite file, so it names both the controller
  // that asks for the sprite and the file that lacks it.
  EXPECT_THAT(errors[0], HasSubstr("Hero.json: sprite 'Nope': no such sprite"));
}

}  // namespace
}  // namespace engine
