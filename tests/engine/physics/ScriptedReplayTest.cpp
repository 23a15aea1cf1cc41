#include <gtest/gtest.h>

#include <sstream>

#include "engine/headless/HeadlessHarness.h"
#include "engine/headless/HeadlessRunner.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "tests/engine/physics/Expectations.h"

namespace engine {
namespace {

// Pushes its body up and sideways while space is held, the way a controller drives a ninja.
class Pusher : public Component {
 public:
  void FixedUpdate() override {
    if (!Input::GetKey(Key::Space)) return;
    if (auto* body = GetComponent<Rigidbody2D>()) body->AddForce({3.0f, 12.0f});
  }
};

// The headless runner's whole output for one scripted run of a small physics scene.
std::string ScriptedRun() {
  HeadlessHarness harness;
  Engine& engine = harness.GetEngine();
  engine.Scenes().Register("Yard", [](Engine& e) {
    auto* ground = e.CreateObject("ground")->AddComponent<BoxCollider2D>();
    ground->size = {40.0f, 1.0f};
    for (int i = 0; i < 5; ++i) {
      GameObject* crate = e.CreateObject("crate" + std::to_string(i));
      crate->transform().SetPosition({static_cast<float>(i) * 1.1f, 1.0f + static_cast<float>(i) * 0.7f, 0.0f});
      crate->AddComponent<Rigidbody2D>();
      crate->AddComponent<BoxCollider2D>()->size = {0.8f, 0.8f};
      crate->AddComponent<Pusher>();
    }
  });
  std::istringstream in(
      "{\"frame\": 20, \"key\": \"space\", \"down\": true}\n"
      "{\"frame\": 45, \"key\": \"space\", \"down\": false}\n"
      "{\"frame\": 90, \"key\": \"space\", \"down\": true}\n"
      "{\"frame\": 100, \"key\": \"space\", \"down\": false}\n"
      "{\"frame\": 240, \"query\": \"crate0\"}\n"
      "{\"frame\": 240, \"query\": \"crate4\"}\n");
  std::string error;
  HeadlessRunner::Options options;
  options.scene = "Yard";
  options.frames = 240;
  options.script = InputScript::Parse(in, "replay", error);
  std::ostringstream out;
  HeadlessRunner runner(engine, out);
  EXPECT_EQ(runner.Run(options), 0) << error;
  return out.str();
}

TEST(ScriptedReplayTest, ReplayingTheSameScriptGivesTheSameRunLineForLine) {
  const std::string first = ScriptedRun();
  const std::string second = ScriptedRun();
  EXPECT_EQ(first, second);
  // The script really moved the crates: they left their start column.
  EXPECT_EQ(first.find("\"position\":[0.0,1.0"), std::string::npos);
  EXPECT_NE(first.find("\"name\":\"crate4\""), std::string::npos);
  // ...and the run kept beside the test, floats at full precision: a change that moves it fails.
  testing::ExpectKept("ScriptedReplayTest.expected", "run_hash", testing::HashBytes(first));
}

}  // namespace
}  // namespace engine
