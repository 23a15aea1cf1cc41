// The self-playing ninja: one move per physics step, a 3-second pause, back to the start.
#include "engine/animation/Animator.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/character/KunaiJumpAssistant.h"
#include "game/character/Weapon.h"
#include "game/character/WeaponPool.h"
#include "tests/game/character/NinjaFixture.h"

namespace game::testing {
namespace {

class AssistantSequenceTest : public NinjaTest {
 protected:
  void SetUp() override { LoadMap("Flat"); }

  // An assistant as a scene places it: the ninja's body, box, sprite and animator, a pool, the
  // moves given by name (as data gives them).
  KunaiJumpAssistant& Make(std::vector<std::string> moves, engine::Vec3 start = {5.0f, 1.55f, 0.0f}) {
    engine::GameObject* object = E().CreateObject("Assistant");
    object->SetActive(false);
    object->SetLayer(engine::Layers::NameToLayer("Player"));
    object->transform().SetPosition(start);
    auto* body = object->AddComponent<engine::Rigidbody2D>();
    body->gravityScale = 5.0f;
    body->freezeRotation = true;
    auto* box = object->AddComponent<engine::BoxCollider2D>();
    box->size = {0.5f, 0.8f};
    box->offset = {0.0f, -0.15f};
    object->AddComponent<engine::SpriteRenderer>();
    object->AddComponent<engine::Animator>()->controller = "Animations/Characters/Yusung/Yusung";
    object->AddComponent<WeaponPool>()->prefab = "PooledWeapon";
    auto* assistant = object->AddComponent<KunaiJumpAssistant>();
    assistant->initPosition = start;
    assistant->actionNames = std::move(moves);
    object->SetActive(true);
    return *assistant;
  }
};

// The sequence restarts every (entries) steps + 3 s, from its start position.
TEST_F(AssistantSequenceTest, SequenceRepeatsFromTheStartAfterThreeSeconds) {
  KunaiJumpAssistant& assistant = Make({"RIGHT", "RIGHT", "RIGHT", "RIGHT"});
  ASSERT_EQ(assistant.actions.size(), 4u);
  EXPECT_NEAR(assistant.slideSize.y, 0.8f * 0.6f, 1e-5f) << "a slide in a zone gets a real box";
  EXPECT_EQ(assistant.Repetitions(), 1);
  int steps = 0;
  while (assistant.Repetitions() == 1 && steps < 400) {
    Step();
    ++steps;
  }
  EXPECT_NEAR(steps * STEP, 4 * STEP + KunaiJumpAssistant::REPEAT_DELAY, STEP + 1e-4f);
  EXPECT_NEAR(assistant.transform().Position().x, 5.0f, 1e-4f) << "back at the start";
  // The four pushes moved it in between.
  StepSeconds(0.2f);
  EXPECT_GT(assistant.transform().Position().x, 5.0f + 0.05f);
}

// Each move is one physics step: four RIGHT entries push four times, no more.
TEST_F(AssistantSequenceTest, EachEntryIsOneStepOfForce) {
  KunaiJumpAssistant& assistant = Make({"RIGHT", "RIGHT"});
  assistant.Body()->SetGravityScale(0.0f);
  assistant.transform().SetPosition({5.0f, 5.0f, 0.0f});
  StepSeconds(0.5f);
  EXPECT_NEAR(assistant.Body()->Velocity().x, 2 * Ninja::Force * STEP / assistant.Body()->Mass(), 0.01f);
}

// Jumps ignore the cool-down and the ground: two JUMP entries in a row give two impulses.
TEST_F(AssistantSequenceTest, JumpsIgnoreCoolDownAndGround) {
  KunaiJumpAssistant& assistant = Make({"JUMP", "JUMP"});
  Step(2);
  const float gravityStep = 9.81f * assistant.Body()->GravityScale() * STEP;
  EXPECT_NEAR(assistant.Body()->Velocity().y, 2 * Ninja::JumpForce - 2 * gravityStep, 0.1f);
  EXPECT_TRUE(assistant.IsJumping());
}

// The assistant's weapon flies right from its own position, whatever it faces; no reload.
TEST_F(AssistantSequenceTest, KunaiAlwaysFliesRight) {
  // Three steps apart, so the two kunai do not touch each other in flight.
  KunaiJumpAssistant& assistant = Make({"LEFT", "KUNAI", "LEFT", "LEFT", "KUNAI"});
  Step(5);
  EXPECT_TRUE(assistant.FacingLeft());
  const std::vector<Weapon*> weapons = Weapons();
  ASSERT_EQ(weapons.size(), 2u) << "no throw cool-down either";
  StepSeconds(0.2f);
  for (Weapon* weapon : weapons) {
    EXPECT_EQ(weapon->Direction, 1.0f);
    EXPECT_GT(weapon->Body()->Velocity().x, 0.0f);
  }
  EXPECT_EQ(assistant.CurrentWeapon, Ninja::WEAPON_MAX);
}

TEST_F(AssistantSequenceTest, UnknownMoveIsReportedAndSkipped) {
  KunaiJumpAssistant& assistant = Make({"RIGHT", "DANCE", "KUNAI"});
  EXPECT_EQ(assistant.actions, (std::vector<ActionSort>{ActionSort::RIGHT, ActionSort::KUNAI}));
  ASSERT_FALSE(errors.empty());
  EXPECT_NE(errors.back().find("DANCE"), std::string::npos);
}

}  // namespace
}  // namespace game::testing
