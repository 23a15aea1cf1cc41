#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "game/level_objects/CaptureObjects.h"
#include "game/level_objects/FailedWhenAttacked.h"
#include "game/level_objects/Quest.h"
#include "game/level_objects/Questables.h"
#include "game/level_objects/SuccessContact.h"
#include "platform/multiplayer/MultiplayerService.h"
#include "platform/multiplayer/NetworkView.h"
#include "tests/game/level_objects/LevelObjectsRoomFixture.h"

namespace game {
namespace {

using engine::Vec2;
using platform::multiplayer::MultiplayerService;
using platform::multiplayer::NetworkView;

constexpr std::string_view CRATE = "Test/Crate";

// A small networked body that floats where it is made.
engine::GameObject* BuildCrate(engine::Engine& engine) {
  engine::GameObject* crate = engine.CreateObject("Crate");
  crate->AddComponent<NetworkView>();
  auto* body = crate->AddComponent<engine::Rigidbody2D>();
  body->SetType(engine::BodyType::Dynamic);
  body->SetGravityScale(0.0f);
  crate->AddComponent<engine::BoxCollider2D>()->size = {0.5f, 0.5f};
  return crate;
}

// Alice's and bob's clients in one room, each with the crate template.
class RoomReportersTest : public game::testing::LevelObjectsRoomTest {
 protected:
  void InstallClient(engine::Engine& client) override { client.Templates().Register(std::string(CRATE), BuildCrate); }

  // The view id of a crate `owner` makes at `position`, once every client has its copy.
  std::int32_t Crate(Client& owner, Vec2 position) {
    engine::GameObject* crate = owner.S().Instantiate(CRATE, {position.x, position.y, 0.0f});
    EXPECT_NE(crate, nullptr);
    if (crate == nullptr) return 0;
    const std::int32_t id = crate->GetComponent<NetworkView>()->ViewID;
    EXPECT_TRUE(room.StepUntil([&] { return Alice().S().GetView(id) != nullptr && Bob().S().GetView(id) != nullptr; }));
    return id;
  }
};

TEST_F(RoomReportersTest, CaptureObjectsRemovesThisClientsOwnObjectsAndLeavesTheOthers) {
  const std::int32_t bobs = Crate(Bob(), {0.5f, 0.0f});
  const std::int32_t alices = Crate(Alice(), {-0.5f, 0.0f});
  // A local object without a network view is left alone in a room too.
  engine::Ref<engine::GameObject> local = Box(Alice().E(), "Local", {1.0f, 1.0f}, {0.5f, 0.5f});
  local->AddComponent<engine::Rigidbody2D>()->SetGravityScale(0.0f);
  // Only alice's scene has the sink, around all three.
  Box(Alice().E(), "Sink", {0.0f, 0.0f}, {4.0f, 4.0f}, GameLayers::DEFAULT, true)->AddComponent<CaptureObjects>();

  EXPECT_TRUE(room.StepUntil([&] { return Bob().S().GetView(alices) == nullptr; }));
  room.Step(10);
  EXPECT_EQ(Alice().S().GetView(alices), nullptr);
  EXPECT_EQ(Bob().S().GetView(alices), nullptr);  // gone for everyone
  EXPECT_NE(Alice().S().GetView(bobs), nullptr);  // bob's own sink would take it, alice's does not
  EXPECT_NE(Bob().S().GetView(bobs), nullptr);
  EXPECT_TRUE(local);
  EXPECT_EQ(ErrorsContaining("Destroy"), 0u);  // no refused network destroy
}

TEST_F(RoomReportersTest, FailedWhenAttackedRaisesNothingInARoom) {
  game::testing::ObserverLog log{Alice().E()};
  engine::GameObject* hostage = Box(Alice().E(), "Hostage", {5.0f, 0.0f}, {1.0f, 2.0f}, GameLayers::DEFAULT, true);
  hostage->AddComponent<FailedWhenAttacked>();
  hostage->AddComponent<Quest>()->Id = 1;  // proves the hit arrived
  hostage->AddComponent<WeaponQuestable>();
  MakeKunai(Alice().E(), {2.0f, 0.0f}, {8.0f, 0.0f}, false, "alice");
  EXPECT_TRUE(room.StepUntil([&] { return !log.quests.empty(); }, room.Frames(1.0f)));
  room.Step(5);
  EXPECT_TRUE(log.failures.empty());
}

TEST_F(RoomReportersTest, OnlyTheLocalNinjaFinishesAndWithTheLocalNickname) {
  game::testing::ObserverLog log{Alice().E()};
  Box(Alice().E(), "Finish", {0.0f, 0.0f}, {4.0f, 4.0f}, GameLayers::DEFAULT, true)
      ->AddComponent<SuccessContactObserver>();
  // Bob's runner reaches the marker as a copy on alice's client: it carries no subject there.
  Crate(Bob(), {0.5f, 0.0f});
  room.Step(10);
  EXPECT_TRUE(log.successes.empty());

  const std::int32_t own = Crate(Alice(), {8.0f, 0.0f});
  engine::GameObject* runner = &Alice().S().GetView(own)->gameObject();
  runner->AddComponent<SuccessContactSubject>();  // as the match does for the local ninja
  runner->GetComponent<engine::Rigidbody2D>()->SetPosition({0.0f, 0.0f});
  EXPECT_TRUE(room.StepUntil([&] { return !log.successes.empty(); }, room.Frames(0.5f)));
  EXPECT_EQ(log.successes, (std::vector<Achiever>{"alice"}));
}

}  // namespace
}  // namespace game
