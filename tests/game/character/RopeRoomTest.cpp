/*
 * Tests how two clients in one in-memory room share the ropes of a map. The fixture loads the map
 * separately on both clients and waits until each world holds two network-instantiated ropes,
 * which the tests then pair across clients by the position of their tops. A ninja spawned on one
 * client gets a copy on the other, so each test can compare the grabbing side with the watching
 * side. Ownership travels over the network, so the tests step the room until both sides agree
 * before they check holder, owner id and joint.
 */
#include <algorithm>
#include <cmath>

#include "engine/physics/Joint2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/character/Rope.h"
#include "game/rooms/NetworkVocabulary.h"
#include "platform/multiplayer/NetworkView.h"
#include "tests/game/character/WeaponFixture.h"

namespace game::testing {
namespace {

using platform::multiplayer::NetworkView;
using platform::multiplayer::RpcTarget;

constexpr engine::Vec2 ROPE_A{10.0f, 8.0f};  // "RopeHang"'s first rope
constexpr float END_Y = 5.75f;               // its grabbing end, hanging still

// Every rope of a client's world, map copies and network copies alike.
std::vector<Rope*> Ropes(engine::Engine& engine) {
  std::vector<Rope*> found;
  for (engine::GameObject* root : engine.RootObjects()) {
    // Roots already marked for destruction may still be listed, and counting their ropes would
    // spoil the exact counts the tests rely on. The mark is read on the root alone, not on its
    // children.
    if (root->IsDestroying()) continue;
    for (Rope* rope : root->GetComponentsInChildren<Rope>(true)) found.push_back(rope);
  }
  return found;
}

// Matches on the parent's position, because the rope's own body moves when it swings while the
// parent stays at the top. Gives null when no rope hangs there.
Rope* RopeNear(engine::Engine& engine, engine::Vec2 top) {
  for (Rope* rope : Ropes(engine)) {
    const engine::Vec3 root = rope->transform().Parent()->Position();
    if (std::fabs(root.x - top.x) < 0.01f && std::fabs(root.y - top.y) < 0.01f) return rope;
  }
  return nullptr;
}

class RopeInRoomTest : public WeaponRoomTest {
 protected:
  void SetUp() override {
    alice = &Join("alice");
    bob = &Join("bob");
    for (Client* client : room.Clients()) {
      engine::GameObject* map = nullptr;
      // Instantiated through the engine, not the session, so each client builds its own local map,
      // as a scene load would.
      room.Run(*client, [&] { map = client->E().Instantiate("RopeHang"); });
      ASSERT_NE(map, nullptr);
    }
    // Waiting for the count alone would not do: the map's two authored ropes also make two. The
    // wait ends once both are network instances on both clients.
    ASSERT_TRUE(room.StepUntil([&] {
      for (Client* client : room.Clients()) {
        std::vector<Rope*> ropes = Ropes(client->E());
        if (ropes.size() != 2) return false;
        for (Rope* rope : ropes) {
          if (!rope->networkView()->IsInstantiated()) return false;
        }
      }
      return true;
    }));
  }
  // A network ninja of `client`, and its copy on the other client.
  std::pair<Ninja*, Ninja*> SpawnNinja(Client& client, engine::Vec2 at) {
    engine::GameObject* object = nullptr;
    room.Run(client, [&] {
      object = client.S().Instantiate("Ninja", {at.x, at.y, 0.0f}, 0.0f, 0,
                                      {protocol::Value(client.S().NickName()), protocol::Value(std::string("Yusung"))});
    });
    // EXPECT rather than ASSERT, since ASSERT macros need a function that returns void.
    EXPECT_NE(object, nullptr);
    const int viewId = object->GetComponent<NetworkView>()->ViewID;
    Client& otherClient = &client == alice ? *bob : *alice;
    EXPECT_TRUE(room.StepUntil([&] { return otherClient.S().GetView(viewId) != nullptr; }));
    NetworkView* copy = otherClient.S().GetView(viewId);
    return {object->GetComponent<Ninja>(), copy != nullptr ? copy->GetComponent<Ninja>() : nullptr};
  }
  static int ViewIdOf(const Ninja& ninja) { return ninja.networkView()->ViewID; }

  Client* alice = nullptr;
  Client* bob = nullptr;
};

TEST_F(RopeInRoomTest, EachAuthoredRopeIsOneSharedCopyOwnedByTheRoom) {
  for (Client* client : room.Clients()) {
    EXPECT_EQ(client->E().Find("RopeHang/Ropes/RopeA"), nullptr) << "the map's own ropes are gone";
    EXPECT_EQ(client->E().Find("RopeHang/Ropes/RopeB"), nullptr);
    for (engine::Vec2 top : {ROPE_A, engine::Vec2{14.0f, 8.0f}}) {
      Rope* rope = RopeNear(client->E(), top);
      ASSERT_NE(rope, nullptr);
      EXPECT_TRUE(rope->networkView()->IsRoomView());
      EXPECT_EQ(rope->ownerId, 0);
      // View ids agree across clients, which shows that both hold the same networked rope and not
      // two lookalikes.
      EXPECT_EQ(rope->networkView()->ViewID, RopeNear(alice->E(), top)->networkView()->ViewID);
    }
  }
  room.StepSeconds(1.0f);
  EXPECT_EQ(Ropes(alice->E()).size(), 2u) << "no copies of copies";
  EXPECT_EQ(Ropes(bob->E()).size(), 2u);
}

TEST_F(RopeInRoomTest, TheGrabbingPlayerOwnsTheRopeUntilItLetsGo) {
  auto [ninja, copy] = SpawnNinja(*bob, {ROPE_A.x, END_Y + 0.15f});
  ASSERT_NE(copy, nullptr);
  Rope& onBob = *RopeNear(bob->E(), ROPE_A);
  Rope& onAlice = *RopeNear(alice->E(), ROPE_A);
  const int bobActor = bob->S().LocalPlayer()->ActorNumber();
  // The owner must match and no request may be pending on both sides, because the checks below run
  // without a further step.
  ASSERT_TRUE(room.StepUntil([&] {
    return onBob.networkView()->OwnerActorNr() == bobActor && onAlice.networkView()->OwnerActorNr() == bobActor &&
           !onBob.isRequestingOwnership && !onAlice.isRequestingOwnership;
  }));
  EXPECT_EQ(onBob.FixedNinja(), ninja);
  EXPECT_EQ(onBob.ownerId, ViewIdOf(*ninja));
  EXPECT_EQ(onAlice.ownerId, ViewIdOf(*ninja));
  EXPECT_EQ(onAlice.FixedNinja(), copy) << "the copy hangs on the local rope too";

  // Swinging on bob's side: alice's rope end follows the stream.
  room.Run(*bob, [&] { ninja->Body()->SetVelocity({4.0f, 0.0f}); });
  room.StepSeconds(0.3f);
  const engine::Vec2 there = onBob.Body()->Position();
  const engine::Vec2 here = onAlice.Body()->Position();
  EXPECT_GT(std::fabs(there.x - ROPE_A.x), 0.2f) << "it swings";
  // The watching side trails the stream, so the ends need to be close, not equal.
  EXPECT_LT(std::hypot(there.x - here.x, there.y - here.y), 0.5f);

  room.Run(*bob, [&] { ninja->TryDestroyRope(); });
  // The releasing client lets go at once, with no step in between; the other side needs the
  // network.
  EXPECT_EQ(onBob.FixedNinja(), nullptr);
  ASSERT_TRUE(room.StepUntil([&] {
    return onBob.networkView()->IsRoomView() && onAlice.networkView()->IsRoomView() && onAlice.FixedNinja() == nullptr;
  }));
  EXPECT_EQ(onBob.ownerId, 0);
  EXPECT_EQ(onAlice.ownerId, 0);
}

// "SetOwnerId" names the winner: a rope holding another ninja lets it go.
class RopeOwnerCallTest : public RopeInRoomTest, public ::testing::WithParamInterface<bool> {};

TEST_P(RopeOwnerCallTest, ACallForAnotherNinjaReleasesTheHolder) {
  const bool namesHolder = GetParam();
  auto [ninja, copy] = SpawnNinja(*alice, {ROPE_A.x, END_Y + 0.15f});
  Rope& onAlice = *RopeNear(alice->E(), ROPE_A);
  ASSERT_TRUE(room.StepUntil([&] { return onAlice.ownerId == ViewIdOf(*ninja) && !onAlice.isRequestingOwnership; }));
  // Adding 1000 gives an id that differs from the holder's.
  const int named = namesHolder ? ViewIdOf(*ninja) : ViewIdOf(*ninja) + 1000;
  room.Run(*bob, [&] {
    RopeNear(bob->E(), ROPE_A)->networkView()->RPC(NetworkVocabulary::SET_OWNER_ID, RpcTarget::All, named);
  });
  if (namesHolder) {
    // This already holds before the call, so the half second that follows is what gives the call
    // time to act.
    ASSERT_TRUE(room.StepUntil([&] { return onAlice.ownerId == named; }));
    room.StepSeconds(0.5f);
    EXPECT_EQ(onAlice.FixedNinja(), ninja);
    EXPECT_EQ(ninja->rope, &onAlice);
  } else {
    ASSERT_TRUE(room.StepUntil([&] { return onAlice.FixedNinja() == nullptr; }));
    EXPECT_EQ(onAlice.ownerId, 0);
    EXPECT_EQ(onAlice.Joint(), nullptr);
    EXPECT_EQ(ninja->rope, nullptr);
    EXPECT_TRUE(ninja->IsRope()) << "the ninja's flags stay until it jumps or slides";
  }
}
INSTANTIATE_TEST_SUITE_P(Holder, RopeOwnerCallTest, ::testing::Bool());

// A remote ninja that touches the local copy hangs on it only as long as its owner confirms:
// with no "SetOwnerId" it is dropped 0.3 s later.
TEST_F(RopeInRoomTest, AnUnconfirmedAttachmentIsDroppedAfterThreeTenths) {
  auto [ninja, copy] = SpawnNinja(*alice, {4.0f, 1.6f});  // far from every rope on alice's side
  ASSERT_NE(copy, nullptr);
  room.StepSeconds(0.5f);
  Rope& onBob = *RopeNear(bob->E(), ROPE_A);
  // Moves the copy on bob's client alone. Alice's real ninja stays away from the rope, so her side
  // has no grab to confirm.
  room.Run(*bob, [&] { copy->Body()->SetPosition({ROPE_A.x, END_Y - Rope::CONNECTED_ANCHOR_Y}); });
  ASSERT_TRUE(room.StepUntil([&] { return onBob.FixedNinja() == copy; }, 3));
  int frames = 0;
  // The cap of 60 frames turns a rope that is never dropped into a failed upper bound instead of
  // an endless loop.
  while (onBob.FixedNinja() == copy && frames < 60) {
    room.Step();
    ++frames;
  }
  const float held = static_cast<float>(frames) * test_support::FRAME;
  // With a delay of 0.3 s the accepted span is 0.28 to 0.36 s, or 14 to 18 frames of 20 ms.
  EXPECT_GE(held, Rope::OWNER_CHECK_DELAY - 0.02f);
  EXPECT_LE(held, Rope::OWNER_CHECK_DELAY + 0.06f);
  EXPECT_EQ(onBob.FixedNinja(), nullptr);
  EXPECT_EQ(onBob.Joint(), nullptr);
  EXPECT_EQ(onBob.ownerId, 0);
}

}  // namespace
}  // namespace game::testing
