/*
 * Runs traps on two connected clients and checks that both end up in the same state while each
 * effect happens once. A test usually has the master client create a room object, waits until both
 * clients hold a copy under the same view id, and then acts on one client or on both. Each client
 * simulates its own ninjas, kunais and arrows, so a trap can be hit twice for one event. Results
 * are read from each client's own copy after stepping the room, since calls need steps to reach
 * the other client.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/level_objects/Arrow.h"
#include "game/level_objects/ArrowPool.h"
#include "game/level_objects/Bomb.h"
#include "game/level_objects/Bow.h"
#include "game/level_objects/Destroyable.h"
#include "game/level_objects/Quest.h"
#include "game/level_objects/ReInstantiatable.h"
#include "platform/multiplayer/MultiplayerService.h"
#include "platform/multiplayer/NetworkView.h"
#include "tests/game/level_objects/LevelObjectsRoomFixture.h"
#include "tests/game/level_objects/TrapFixture.h"

namespace game {
namespace {

using engine::Vec2;
using game::testing::AlphaOf;
using game::testing::CountRoots;
using platform::multiplayer::NetworkView;

// Traps shared by alice (the master client) and bob in one room.
class TrapRoomTest : public game::testing::LevelObjectsRoomTest {
 protected:
  void InstallClient(engine::Engine& client) override { game::testing::InstallTrapContent(client); }

  // The room's copy of "Traps/<id>", made by the master client; its view id once both have it.
  std::int32_t RoomTrap(std::string_view id, Vec2 position, platform::multiplayer::ValueArray data = {}) {
    engine::GameObject* trap =
        Alice().S().InstantiateRoomObject(ResourcePaths::Trap(id), {position.x, position.y, 0.0f}, 0.0f, 0, data);
    EXPECT_NE(trap, nullptr) << (Errors().empty() ? "" : Errors().back());
    if (trap == nullptr) return 0;
    const std::int32_t view = trap->GetComponent<NetworkView>()->ViewID;
    // The new object reaches bob only as the room steps, so tests can use both copies as soon as
    // this returns.
    EXPECT_TRUE(room.StepUntil([&] { return Copy(Alice(), view) != nullptr && Copy(Bob(), view) != nullptr; }));
    return view;
  }
  // Looks the copy up afresh on each call, so a null result also serves as the sign that the trap
  // is gone from that client.
  static engine::GameObject* Copy(Client& client, std::int32_t view) {
    NetworkView* found = client.S().GetView(view);
    return found != nullptr ? &found->gameObject() : nullptr;
  }
  static int ArrowsOut(Client& client) {
    int count = 0;
    for (engine::GameObject* root : client.E().RootObjects()) {
      // Arrows waiting in a pool are inactive and are left out, so the count drops again when an
      // arrow is returned.
      count += root->GetComponent<Arrow>() != nullptr && root->ActiveSelf() ? 1 : 0;
    }
    return count;
  }
  // A ninja on alice's client that floats where it is put.
  Ninja* AlicesNinja(Vec2 position) {
    Ninja* ninja = MakeNinja(Alice().E(), position);
    ninja->Body()->SetGravityScale(0.0f);
    return ninja;
  }
};

TEST_F(TrapRoomTest, ABombExplodesForBothPushingAndStunningEachNinjaInside) {
  const std::int32_t bomb = RoomTrap("Bomb", {0.0f, 0.0f});
  Ninja* left = AlicesNinja({-1.2f, 0.0f});  // in the blast, outside the trigger
  Ninja* right = AlicesNinja({1.2f, 0.0f});
  Ninja* far = AlicesNinja({4.0f, 0.0f});
  // A few steps with ninjas in blast range but outside the trigger show that being near does not
  // set the bomb off.
  room.Step(3);
  EXPECT_FALSE(left->IsStunned());
  // Into the trigger on both clients at once: each sends "Explode", the bomb blasts once.
  Ninja* stepper = AlicesNinja({0.0f, 0.3f});
  MakeNinja(Bob().E(), {0.0f, 0.3f})->Body()->SetGravityScale(0.0f);
  room.Step(4);
  for (Ninja* ninja : {left, right, stepper}) EXPECT_TRUE(ninja->IsStunned());
  EXPECT_FALSE(far->IsStunned());
  // An impulse divided by mass is the speed gained. A second blast would double it, far outside
  // the 5% tolerance used below, so this is what proves that two "Explode" calls give one push.
  const float once = Bomb::BLAST_IMPULSE / left->Body()->Mass();
  EXPECT_NEAR(left->Body()->Velocity().x, -once, 0.05f * once);  // away from the centre, one push
  EXPECT_NEAR(right->Body()->Velocity().x, once, 0.05f * once);
  EXPECT_NEAR(left->Body()->Velocity().y, 0.0f, 0.05f * once);
  // The stepper stands 0.3 above the centre, so its push points upwards.
  EXPECT_GT(stepper->Body()->Velocity().y, 1.0f);
  EXPECT_NEAR(left->StunTimer, Bomb::STUN_TIME, 0.1f);
  for (Client* client : {&Alice(), &Bob()}) EXPECT_FLOAT_EQ(AlphaOf(*Copy(*client, bomb)), 0.5f);
  EXPECT_EQ(ErrorsContaining("Multiplayer"), 0u);
}

TEST_F(TrapRoomTest, AKunaiGreysABombWithoutABlastAndItComesBackAfterFiveSeconds) {
  const std::int32_t bomb = RoomTrap("Bomb", {0.0f, 0.0f});
  Ninja* near = AlicesNinja({-1.0f, 1.0f});  // within the blast radius, outside the trigger
  engine::Ref<engine::GameObject> kunai = &MakeKunai(Alice().E(), {-2.0f, 0.0f}, {8.0f, 0.0f}, false)->gameObject();
  // The kunai starts 2 units away at speed 8 and needs about 0.25 seconds to reach the centre,
  // well within the 0.7 allowed. Waiting on bob's copy shows that the hit on alice's client was
  // passed on.
  EXPECT_TRUE(room.StepUntil([&] { return AlphaOf(*Copy(Bob(), bomb)) == 0.5f; }, room.Frames(0.7f)));
  // A spent kunai may be destroyed or merely deactivated; either passes.
  EXPECT_FALSE(kunai && kunai->ActiveSelf());
  EXPECT_FALSE(near->IsStunned());
  EXPECT_FLOAT_EQ(AlphaOf(*Copy(Alice(), bomb)), 0.5f);
  // The extra 0.1 seconds leaves room for the steps around the five-second limit.
  room.StepSeconds(5.1f);
  for (Client* client : {&Alice(), &Bob()}) EXPECT_FLOAT_EQ(AlphaOf(*Copy(*client, bomb)), 1.0f);
}

TEST_F(TrapRoomTest, ABombPreviewNeverExplodesAndANinjaStayingInsideSetsItOffAgain) {
  const std::int32_t preview = RoomTrap("Bomb", {0.0f, 0.0f});
  const std::int32_t armed = RoomTrap("Bomb", {10.0f, 0.0f});
  // An alpha of 0.7 marks a preview. It is set by hand on each client's copy, so neither of them
  // may react.
  for (Client* client : {&Alice(), &Bob()}) game::testing::SetAlpha(*Copy(*client, preview), 0.7f);
  Ninja* onPreview = AlicesNinja({0.0f, 0.2f});
  Ninja* stayer = AlicesNinja({10.0f, 0.0f});
  room.Step(3);
  EXPECT_FALSE(onPreview->IsStunned());
  EXPECT_FLOAT_EQ(AlphaOf(*Copy(Bob(), preview)), 0.7f);
  EXPECT_TRUE(stayer->IsStunned());
  // The push moved it; put it back, and the re-armed bomb goes off again at once.
  room.StepSeconds(4.5f);
  // After 4.5 seconds the bomb is still grey, which leaves time to put the ninja back before it
  // re-arms.
  EXPECT_FLOAT_EQ(AlphaOf(*Copy(Alice(), armed)), 0.5f);
  stayer->Body()->SetVelocity({});
  stayer->Body()->SetPosition({10.0f, 0.0f});
  // Catches the moment of full alpha between re-arming and the next blast; the three steps after
  // it are enough to turn the bomb grey again.
  EXPECT_TRUE(room.StepUntil([&] { return AlphaOf(*Copy(Alice(), armed)) == 1.0f; }, room.Frames(1.0f)));
  room.Step(3);
  EXPECT_FLOAT_EQ(AlphaOf(*Copy(Alice(), armed)), 0.5f);
  // A nearly full timer can only come from a new stun, as the first one began over 4.5 seconds
  // earlier.
  EXPECT_NEAR(stayer->StunTimer, Bomb::STUN_TIME, 0.1f);
}

TEST_F(TrapRoomTest, APlantKilledByAKunaiDiesOnceAndLeavesOneGas) {
  const std::int32_t plant = RoomTrap("Plant", {0.0f, 0.0f});
  // Both clients' kunais hit their own copy in the same frames.
  MakeKunai(Alice().E(), {-2.0f, 0.3f}, {8.0f, 0.0f}, false, "alice");
  MakeKunai(Bob().E(), {-2.0f, 0.3f}, {8.0f, 0.0f}, false, "bob");
  EXPECT_TRUE(room.StepUntil([&] { return CountRoots(Alice().E(), "Gas") > 0 && CountRoots(Bob().E(), "Gas") > 0; },
                             room.Frames(2.0f)));
  // Waiting until the plant is gone from both clients gives a second gas time to appear before the
  // count below.
  EXPECT_TRUE(room.StepUntil([&] { return Copy(Alice(), plant) == nullptr && Copy(Bob(), plant) == nullptr; },
                             room.Frames(2.0f)));
  for (Client* client : {&Alice(), &Bob()}) EXPECT_EQ(CountRoots(client->E(), "Gas"), 1);
  // The gas goes the same way after its life.
  EXPECT_TRUE(room.StepUntil([&] { return CountRoots(Alice().E(), "Gas") == 0 && CountRoots(Bob().E(), "Gas") == 0; },
                             room.Frames(3.0f)));
  EXPECT_EQ(ErrorsContaining("Multiplayer"), 0u);
}

TEST_F(TrapRoomTest, ABowShootsOnTheTimerOfTheClientThatControlsIt) {
  const std::int32_t bow = RoomTrap("Bow", {0.0f, 5.0f});
  Bow* alices = Copy(Alice(), bow)->GetComponent<Bow>();
  Bow* bobs = Copy(Bob(), bow)->GetComponent<Bow>();
  // Hold alice's timer: bob's copy, whose timer runs out, does not shoot.
  alices->timer = 100.0f;
  // The bow may already have shot while RoomTrap was waiting for the copies, so later counts are
  // compared with these instead of with zero.
  const int aliceBefore = ArrowsOut(Alice());
  const int bobBefore = ArrowsOut(Bob());
  bobs->timer = 0.0f;
  room.StepSeconds(1.0f);
  EXPECT_EQ(ArrowsOut(Alice()), aliceBefore);
  EXPECT_EQ(ArrowsOut(Bob()), bobBefore);
  // A timer below zero shows that bob's copy did run out and still held its fire.
  EXPECT_LT(bobs->timer, 0.0f);

  alices->timer = 0.0f;
  // Waits on bob's side, where the arrow appears only once the shot has travelled through the
  // room; alice must then have exactly one more.
  EXPECT_TRUE(room.StepUntil([&] { return ArrowsOut(Bob()) > bobBefore; }, room.Frames(0.5f)));
  EXPECT_EQ(ArrowsOut(Alice()), aliceBefore + 1);
  EXPECT_NEAR(bobs->timer, Bow::SHOT_PERIOD, 0.2f);  // the call also sets the copies' timers
}

TEST_F(TrapRoomTest, ReInstantiatedSceneTrapsKeepFacingEnergyAndQuest) {
  // Both clients build the same object, as if each had loaded the same scene. Energy 2 and quest 7
  // are set so that values carried over can be told from the template's own.
  for (Client* client : {&Alice(), &Bob()}) {
    engine::GameObject* scene = client->E().CreateObject("SceneBow");
    scene->transform().SetPosition({3.0f, 4.0f, 0.0f});
    scene->transform().SetLocalScale({-2.0f, 2.0f});
    scene->AddComponent<engine::SpriteRenderer>();
    scene->AddComponent<Destroyable>()->Energy = 2;
    scene->AddComponent<Quest>()->Id = 7;
    scene->AddComponent<ArrowPool>()->prefab = "Traps/Arrow";
    scene->AddComponent<ReInstantiatable>();
    scene->AddComponent<Bow>();
  }
  auto networkBows = [](Client& client) {
    std::vector<engine::GameObject*> found;
    for (engine::GameObject* root : client.E().RootObjects()) {
      // The scene object has a Bow but no NetworkView, so asking for both finds only the
      // replacements.
      if (root->GetComponent<Bow>() != nullptr && root->GetComponent<NetworkView>() != nullptr) found.push_back(root);
    }
    return found;
  };
  EXPECT_TRUE(
      room.StepUntil([&] { return !networkBows(Alice()).empty() && !networkBows(Bob()).empty(); }, room.Frames(1.0f)));
  for (Client* client : {&Alice(), &Bob()}) {
    EXPECT_EQ(CountRoots(client->E(), "SceneBow"), 0);
    const std::vector<engine::GameObject*> bows = networkBows(*client);
    ASSERT_EQ(bows.size(), 1u);                                   // the master's copy only
    // Only the sign of the scene scale survives: -2 becomes -1.
    EXPECT_FLOAT_EQ(bows[0]->transform().LocalScale().x, -1.0f);  // its own size, the scene copy's facing
    EXPECT_EQ(bows[0]->GetComponent<Destroyable>()->Energy, 2);
    ASSERT_NE(bows[0]->GetComponent<Quest>(), nullptr);
    EXPECT_EQ(bows[0]->GetComponent<Quest>()->Id, 7);
    EXPECT_EQ(bows[0]->transform().Position().XY(), (Vec2{3.0f, 4.0f}));
  }
}

TEST_F(TrapRoomTest, InstantiationDataSetsWhatItGivesAndRefusesWrongValues) {
  using platform::multiplayer::Value;
  // One row of instantiation data, in the order facing, energy, quest id, with the state expected
  // on each client. Fields left out or null keep the template's values: energy 1 and no Quest.
  struct Case {
    platform::multiplayer::ValueArray data;
    float xScale;
    int energy;
    int questId;  // 0: no Quest
    std::size_t errors;
  };
  const Case cases[] = {
      {{Value(-0.5f)}, -1.0f, 1, 0, 0},                                          // an installed trap: facing only
      {{Value(1.0f), Value(nullptr), Value(std::uint8_t{9})}, 1.0f, 1, 9, 0},    // energy null: unchanged
      {{Value(-1.0f), Value(std::uint8_t{4}), Value(nullptr)}, -1.0f, 4, 0, 0},  // quest null: none
      {{Value("left"), Value(3.5f), Value(300)}, 1.0f, 1, 0, 3},                 // each refused, logged
  };
  for (const Case& c : cases) {
    // Errors pile up over the rows, so each row counts only what it adds.
    const std::size_t before = ErrorsContaining("instantiation data");
    const std::int32_t view = RoomTrap("Bow", {0.0f, 20.0f}, c.data);
    for (Client* client : {&Alice(), &Bob()}) {
      engine::GameObject* bow = Copy(*client, view);
      ASSERT_NE(bow, nullptr);
      EXPECT_FLOAT_EQ(bow->transform().LocalScale().x, c.xScale);
      EXPECT_EQ(bow->GetComponent<Destroyable>()->Energy, c.energy);
      const Quest* quest = bow->GetComponent<Quest>();
      EXPECT_EQ(quest != nullptr ? quest->Id : 0, c.questId);
    }
    // The last row has three bad values, which makes six lines over the two clients.
    EXPECT_EQ(ErrorsContaining("instantiation data") - before, 2 * c.errors);  // once on each client
  }
}

}  // namespace
}  // namespace game
