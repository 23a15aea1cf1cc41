/*
 * Follows one thrown weapon through a room of two clients, comparing the thrower's copy with the
 * one the other client receives. Each test throws through the fixture, which finds the second copy
 * by the view id both share, and then checks flight, lag compensation, bad data or removal. Only
 * the owner can remove the weapon for everyone; the other client can merely hide its own copy.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/character/Weapon.h"
#include "game/rooms/PlayerHelper.h"
#include "platform/multiplayer/NetworkView.h"
#include "tests/game/character/WeaponFixture.h"

namespace game::testing {
namespace {

using platform::multiplayer::NetworkView;
using platform::multiplayer::ValueArray;

class WeaponInRoomTest : public WeaponRoomTest {
 protected:
  void SetUp() override {
    // The first to join creates the room, and Join returns once the members see each other, so a
    // throw can follow directly.
    owner = &Join("alice");
    other = &Join("bob");
  }
  // The owner throws; both copies exist once this returns.
  void Throw(engine::Vec3 from, ValueArray data) {
    // A failed ASSERT leaves only this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE;
    // otherwise they would go on with null copies.
    engine::GameObject* thrown = nullptr;
    room.Run(*owner, [&] { thrown = owner->S().Instantiate("Weapon", from, 0.0f, 0, std::move(data)); });
    ASSERT_NE(thrown, nullptr);
    mine = thrown->GetComponent<Weapon>();
    const int viewId = thrown->GetComponent<NetworkView>()->ViewID;
    // The other client's copy exists only after the network message arrives, so step until its
    // view turns up.
    ASSERT_TRUE(room.StepUntil([&] { return other->S().GetView(viewId) != nullptr; }));
    theirs = other->S().GetView(viewId)->GetComponent<Weapon>();
    ASSERT_NE(theirs, nullptr);
  }

  Client* owner = nullptr;
  Client* other = nullptr;
  Weapon* mine = nullptr;
  Weapon* theirs = nullptr;
};

TEST_F(WeaponInRoomTest, EveryCopyFliesFromTheInstantiationData) {
  ASSERT_NO_FATAL_FAILURE(Throw({5.0f, 6.0f, 0.0f}, {protocol::Value(-1.0f), protocol::Value(std::string("Sword")),
                                                     protocol::Value(std::string("alice"))}));
  for (Weapon* weapon : {mine, theirs}) {
    EXPECT_EQ(weapon->Direction, -1.0f);
    EXPECT_EQ(weapon->Owner, "alice");
    EXPECT_EQ(weapon->GetComponent<engine::SpriteRenderer>()->spritePath, "Sprites/Sword");
    EXPECT_TRUE(weapon->GetComponent<engine::SpriteRenderer>()->flipX);
    EXPECT_EQ(weapon->Body()->Velocity().x, -Weapon::Velocity);
    EXPECT_EQ(weapon->Team(), PlayerHelper::NicknameHash("alice")) << "a solo room: the owner's own team";
  }
}

// With 100 ms between sending and receiving, the copy is put where the weapon has got to by
// now (position + velocity × age), not where it was when the state left.
TEST_F(WeaponInRoomTest, TheCopyIsPutAheadByTheAgeOfTheState) {
  room.Network().SetLatency(100);
  ASSERT_NO_FATAL_FAILURE(Throw({2.0f, 6.0f, 0.0f}, {protocol::Value(1.0f), protocol::Value(std::string("Kunai")),
                                                     protocol::Value(std::string("alice"))}));
  // networkPosition changes when a state arrives. Comparing positions before the first one would
  // not exercise the age correction.
  const engine::Vec2 before = theirs->networkPosition;
  ASSERT_TRUE(room.StepUntil([&] { return theirs->networkPosition != before; }));
  for (int frame = 0; frame < 30; ++frame) {
    room.Step();
    // The received position trails by more than 0.5 units, so a copy placed there uncorrected
    // would miss the 0.2 tolerance.
    ASSERT_NEAR(theirs->Body()->Position().x, mine->Body()->Position().x, 0.2f) << "frame " << frame;
    ASSERT_LT(theirs->networkPosition.x, mine->Body()->Position().x - 0.5f) << "what arrives is 0.1 s old";
  }
  EXPECT_EQ(theirs->networkPosition.y, 6.0f);
}

// The owner's nickname stands where the room server checks it; what the weapon reads is wrong.
TEST_F(WeaponInRoomTest, WrongInstantiationDataIsReportedAndTheWeaponStillFlies) {
  // A string stands where the direction belongs and a number where the weapon id belongs; the copy
  // then falls back to direction 1 and flies right at normal speed.
  ASSERT_NO_FATAL_FAILURE(Throw({5.0f, 6.0f, 0.0f}, {protocol::Value(std::string("left")), protocol::Value(7),
                                                     protocol::Value(std::string("alice"))}));
  EXPECT_EQ(theirs->Direction, 1.0f);
  EXPECT_EQ(theirs->Body()->Velocity().x, Weapon::Velocity);
  const std::vector<std::string> errors = room.Log().EngineErrors();
  EXPECT_TRUE(std::any_of(errors.begin(), errors.end(), [](const std::string& e) {
    return e.find("instantiation data must be [direction -1 or 1, weapon id, owner nickname]") != e.npos;
  }));
}

TEST_F(WeaponInRoomTest, ANonOwnerOnlyHidesItsCopyUntilTheOwnerRemovesIt) {
  ASSERT_NO_FATAL_FAILURE(Throw({5.0f, 6.0f, 0.0f}, {protocol::Value(1.0f), protocol::Value(std::string("Kunai")),
                                                     protocol::Value(std::string("alice"))}));
  // A Ref turns false once its object is destroyed, so it can be tested after the removal, when
  // the raw pointers could no longer be used.
  engine::Ref<Weapon> theirCopy = theirs;
  engine::Ref<Weapon> ownCopy = mine;
  room.Run(*other, [&] { theirs->DestroySelf(); });
  EXPECT_FALSE(theirs->gameObject().ActiveSelf());
  // Half a second is well beyond the 0.1 s removal delay, so a removal wrongly started by the
  // non-owner would show by now.
  room.StepSeconds(0.5f);
  ASSERT_TRUE(theirCopy) << "still there, hidden";
  ASSERT_TRUE(ownCopy) << "the owner's copy is untouched";
  EXPECT_TRUE(mine->gameObject().ActiveSelf());

  // The owner: collider off and sprite gone at once, removed for everyone 0.1 s later.
  bool colliderOff = false;
  room.Run(*owner, [&] {
    mine->DestroySelf();
    // Read inside the same callback, directly after DestroySelf, to prove the collider is off at
    // once and not some frames later.
    colliderOff = !mine->Collider()->Enabled();
  });
  EXPECT_TRUE(colliderOff);
  ASSERT_TRUE(ownCopy);
  EXPECT_EQ(mine->GetComponent<engine::SpriteRenderer>(), nullptr);
  room.Step(3);
  EXPECT_TRUE(ownCopy) << "not before 0.1 s";
  // Both copies must go: the owner's removal has to reach the other client, even though its copy
  // is already inactive.
  EXPECT_TRUE(room.StepUntil([&] { return !ownCopy && !theirCopy; }, test_support::ClientRoom::Frames(0.5f)));
}

}  // namespace
}  // namespace game::testing
