#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/level_objects/Wandering.h"
#include "platform/multiplayer/MultiplayerService.h"
#include "platform/multiplayer/NetworkStream.h"
#include "platform/multiplayer/NetworkView.h"
#include "tests/game/level_objects/EnemyFixture.h"
#include "tests/game/level_objects/LevelObjectsRoomFixture.h"

namespace game {
namespace {

using engine::Vec2;
using platform::multiplayer::NetworkView;
using platform::multiplayer::ToValue;
using platform::multiplayer::ValueArray;

// A patrolling enemy shared by alice (the master client) and bob in one room.
class EnemyPatrolRoomTest : public game::testing::LevelObjectsRoomTest {
 protected:
  EnemyPatrolRoomTest() { game::testing::RegisterEnemyTestContent(registry); }
  void InstallClient(engine::Engine& client) override { game::testing::InstallTestTemplates(client, registry); }

  static std::vector<Wandering*> Enemies(Client& client) { return game::testing::AllOf<Wandering>(client.E()); }

  // Each client places the scene's copy (a patrol from -1 to 1 at 2 units per second, scaled
  // 1.5), then the room steps until both hold the one networked copy; false when they do not.
  bool ShareSceneCopy() {
    for (Client* client : {&Alice(), &Bob()}) {
      engine::GameObject* object = game::testing::MakeEnemy(client->E(), "Wandering", {0.0f, 2.0f});
      EXPECT_NE(object, nullptr);
      if (object == nullptr) return false;
      object->transform().SetLocalScale({1.5f, 1.5f});
      auto* wandering = object->GetComponent<Wandering>();
      wandering->LeftEnd = {-1.0f, 0.0f};
      wandering->RightEnd = {1.0f, 0.0f};
      wandering->Velocity = {2.0f, 0.0f};
    }
    return room.StepUntil([&] { return Shared(); });
  }
  // Both clients hold the one networked copy.
  bool Shared() {
    const std::vector<Wandering*> a = Enemies(Alice()), b = Enemies(Bob());
    return a.size() == 1 && b.size() == 1 && a[0]->networkView()->ViewID != 0 &&
           a[0]->networkView()->ViewID == b[0]->networkView()->ViewID;
  }
  Wandering& On(Client& client) { return *Enemies(client).at(0); }
  static float X(Wandering& wandering) { return wandering.body->Position().x; }

  // Over `frames`, the follower stays within `tolerance` of the driver and, once settled,
  // walks the same way.
  void ExpectInStep(Client& driver, Client& follower, int frames, float tolerance) {
    int sameWay = 0, walking = 0;
    for (int i = 0; i < frames; ++i) {
      room.Step();
      const float lead = X(On(driver)), follow = X(On(follower));
      EXPECT_NEAR(follow, lead, tolerance) << "frame " << i;
      if (std::fabs(lead) < 0.8f) {  // away from the turning points
        ++walking;
        sameWay += (On(driver).Velocity.x > 0.0f) == (On(follower).Velocity.x > 0.0f) ? 1 : 0;
      }
    }
    EXPECT_GT(walking, frames / 3);
    EXPECT_GE(sameWay, walking * 9 / 10);
  }
};

TEST_F(EnemyPatrolRoomTest, TheSceneCopyBecomesOneRoomCopyThatBobFollows) {
  ASSERT_TRUE(ShareSceneCopy());
  Wandering& bobs = On(Bob());
  // Bob's copy was made from the instantiation data of alice's scene copy.
  EXPECT_FLOAT_EQ(bobs.LeftEnd.x, -1.0f);
  EXPECT_FLOAT_EQ(bobs.RightEnd.x, 1.0f);
  EXPECT_FLOAT_EQ(std::fabs(bobs.Velocity.x), 2.0f);
  EXPECT_TRUE(bobs.flipX);
  EXPECT_FLOAT_EQ(std::fabs(bobs.transform().LocalScale().x), 1.5f);
  EXPECT_FLOAT_EQ(bobs.transform().LocalScale().y, 1.5f);
  EXPECT_TRUE(On(Alice()).DrivesPatrol());
  EXPECT_FALSE(bobs.DrivesPatrol());

  room.Step(30);
  // A state update every 0.1 s, extrapolated; closing in no faster than the patrol's own 2 units
  // per second, bob's copy trails a turn by up to a sixth of a unit.
  ExpectInStep(Alice(), Bob(), 200, 0.35f);
  EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(EnemyPatrolRoomTest, ARemoteCopyClosesInOnTheExtrapolatedPositionNoFasterThanInterSpeed) {
  ASSERT_TRUE(ShareSceneCopy());
  Wandering& bobs = On(Bob());
  const Vec2 start = bobs.body->Position();

  // An update sent 100 ms ago: the position is pushed on by 0.1 s of its velocity.
  ValueArray values{ToValue(Vec2{start.x + 3.0f, start.y}), ToValue(Vec2{2.0f, 0.0f})};
  platform::multiplayer::NetworkStream stream(values);
  platform::multiplayer::MessageInfo info;
  info.SentServerTimeMs = Bob().S().ServerTimestamp() - 100;
  bobs.OnSerializeView(stream, info);
  EXPECT_NEAR(bobs.networkPosition.x, start.x + 3.0f + 0.2f, 1e-3f);
  EXPECT_FLOAT_EQ(bobs.body->Velocity().x, 2.0f);

  // Only bob's frames: nothing new arrives, so the copy closes in on that point.
  float previous = start.x;
  for (int i = 0; i < 10; ++i) {
    Bob().E().RunFrame(test_support::FRAME);
    const float x = bobs.body->Position().x;
    EXPECT_GT(x, previous);
    EXPECT_LE(x - previous, bobs.InterSpeed * test_support::FRAME + 1e-4f);
    previous = x;
  }
  EXPECT_GT(bobs.Velocity.x, 0.0f);  // it faces the way the update says it walks

  // A malformed update is refused and changes nothing.
  const Vec2 target = bobs.networkPosition;
  ValueArray bad{ToValue(1.0f)};
  platform::multiplayer::NetworkStream badStream(bad);
  bobs.OnSerializeView(badStream, info);
  EXPECT_EQ(bobs.networkPosition, target);
  EXPECT_EQ(ErrorsContaining("a state update must be"), 1u);
}

TEST_F(EnemyPatrolRoomTest, TheNewMasterClientTakesThePatrolOverAndAliceFollows) {
  ASSERT_TRUE(ShareSceneCopy());
  room.Step(20);
  ASSERT_TRUE(
      Alice().S().SetMasterClient(*Alice().S().CurrentRoom()->GetPlayer(Bob().S().LocalPlayer()->ActorNumber())));
  // Bob takes the view over for himself; both clients hear of it.
  const std::int32_t bobActor = Bob().S().LocalPlayer()->ActorNumber();
  ASSERT_TRUE(room.StepUntil([&] {
    return On(Alice()).networkView()->OwnerActorNr() == bobActor && On(Bob()).networkView()->OwnerActorNr() == bobActor;
  }));
  EXPECT_TRUE(On(Bob()).DrivesPatrol());
  EXPECT_FALSE(On(Alice()).DrivesPatrol());
  room.Step(30);
  ExpectInStep(Bob(), Alice(), 200, 0.35f);
  EXPECT_TRUE(Errors().empty()) << Errors().front();
}

// The room owns the copy, so it outlives its creator: when alice leaves, bob's copy goes on.
TEST_F(EnemyPatrolRoomTest, WhenTheMasterClientLeavesTheEnemyStaysAndTheNewMasterWalksIt) {
  ASSERT_TRUE(ShareSceneCopy());
  ASSERT_TRUE(Alice().S().LeaveRoom());
  ASSERT_TRUE(room.StepUntil([&] { return Bob().S().IsMasterClient() && !Alice().S().InRoom(); }));
  ASSERT_TRUE(room.StepUntil(
      [&] { return On(Bob()).networkView()->OwnerActorNr() == Bob().S().LocalPlayer()->ActorNumber(); }));
  ASSERT_EQ(Enemies(Bob()).size(), 1u);
  EXPECT_TRUE(On(Bob()).DrivesPatrol());
  float minX = 10.0f, maxX = -10.0f;
  for (int i = 0; i < room.Frames(2.0f); ++i) {  // one round trip of the patrol
    room.Step();
    minX = std::min(minX, X(On(Bob())));
    maxX = std::max(maxX, X(On(Bob())));
  }
  EXPECT_LT(minX, -1.0f);  // it walks the whole patrol on bob's client
  EXPECT_GT(maxX, 1.0f);
}

TEST_F(EnemyPatrolRoomTest, InstantiationDataOfTheWrongShapeIsRefusedAndTheTemplatePatrolKept) {
  engine::GameObject* object =
      Alice().S().InstantiateRoomObject("Enemies/Wandering", {0.0f, 0.0f, 0.0f}, 0.0f, 0, ValueArray{ToValue(1.0f)});
  ASSERT_NE(object, nullptr);
  auto* wandering = object->GetComponent<Wandering>();
  EXPECT_FLOAT_EQ(wandering->LeftEnd.x, -2.0f);
  EXPECT_FLOAT_EQ(wandering->RightEnd.x, 2.0f);
  EXPECT_EQ(ErrorsContaining("instantiation data must be"), 1u);
  ASSERT_TRUE(room.StepUntil([&] { return Enemies(Bob()).size() == 1; }));
  EXPECT_EQ(ErrorsContaining("instantiation data must be"), 2u);
}

}  // namespace
}  // namespace game
