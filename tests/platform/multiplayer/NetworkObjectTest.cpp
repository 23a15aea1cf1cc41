// Networked objects: creation with instantiation data, the cache a late joiner receives,
// destruction rules, a leaver's objects, and ownership requests and transfers.

#include <gtest/gtest.h>

#include <set>

#include "tests/platform/multiplayer/MultiplayerFixture.h"

namespace platform::multiplayer::testing {
namespace {

using protocol::Value;

// What a client has of the networked objects: view id -> (template, owner).
std::map<std::int32_t, std::pair<std::string, std::int32_t>> Objects(TestClient& client) {
  std::map<std::int32_t, std::pair<std::string, std::int32_t>> objects;
  for (engine::GameObject* root : client.E().RootObjects()) {
    // A root already being destroyed is skipped, so an object counts as gone as soon as its
    // destruction begins.
    if (root->IsDestroying()) continue;
    // Views on child objects are not looked at, and roots without an instantiated view do not
    // count, so the map's size is the number of networked creations.
    if (NetworkView* view = root->GetComponent<NetworkView>(); view != nullptr && view->IsInstantiated()) {
      // The owner is part of the value, so two clients whose maps compare equal agree on who owns
      // each object, not only on which ids exist.
      objects[view->ViewID] = {view->PrefabName(), view->OwnerActorNr()};
    }
  }
  return objects;
}

using NetworkObjectTest = MultiplayerTest;

// a and b make two objects each, b destroys one of its own, and only then does a third member
// join. Nobody leaves during the test, so any object missing at the end was lost on the way to the
// late joiner.
TEST_P(NetworkObjectTest, CreationsReachEveryoneWithTheirDataAndALateJoinerGetsEveryLiveOne) {
  RoomOptions options;
  options.CleanupCacheOnLeave = false;
  auto& a = InRoom("a", "room", true, options);
  auto& b = InRoom("b", "room", false);

  engine::GameObject* ninja = a.S().Instantiate("Crate", {1, 2, 0}, 0, 0, {Value("a"), Value("Mina")});
  ASSERT_NE(ninja, nullptr);
  NetworkView& view = *ninja->GetComponent<NetworkView>();
  // The id is the creator's actor number times the block size, plus a count that starts at 1: a is
  // actor 1 and this is its first object.
  EXPECT_EQ(view.ViewID, 1 * protocol::VIEW_ID_BLOCK + 1);
  EXPECT_TRUE(view.IsMine());
  EXPECT_EQ(ninja->GetComponent<TestNinja>()->dataAtAwake, (protocol::ValueArray{Value("a"), Value("Mina")}));
  engine::GameObject* rope = a.S().InstantiateRoomObject("Rope", {5, 0, 0});
  ASSERT_NE(rope, nullptr);
  EXPECT_TRUE(rope->GetComponent<NetworkView>()->IsRoomView());
  engine::GameObject* weapon = b.S().Instantiate("Crate", {0, 0, 0}, 90.0f, 0, {Value(-1.0f)});
  engine::GameObject* thrown = b.S().Instantiate("Crate", {0, 0, 0});
  ASSERT_NE(weapon, nullptr);
  ASSERT_NE(thrown, nullptr);
  // The refusal is known at once from the null result, with no frame stepped. The rope that b asks
  // for therefore adds nothing to the count of four awaited next.
  EXPECT_FALSE(b.S().InstantiateRoomObject("Rope", {}) != nullptr) << "only the master creates room objects";
  ASSERT_TRUE(World().StepUntil([&] { return Objects(a).size() == 4 && Objects(b).size() == 4; }));

  // b's copy of a's ninja: same data before Awake, made by a, not b's.
  NetworkView* copy = b.S().GetView(view.ViewID);
  ASSERT_NE(copy, nullptr);
  EXPECT_FALSE(copy->IsMine());
  EXPECT_EQ(copy->Owner()->NickName(), "a");
  EXPECT_EQ(copy->gameObject().GetComponent<TestNinja>()->dataAtAwake,
            (protocol::ValueArray{Value("a"), Value("Mina")}));
  // The copy runs on b, yet its creator is actor 1, which is a: the number travels with the
  // creation and is not taken from the client that builds the copy.
  EXPECT_EQ(copy->gameObject().GetComponent<TestNinja>()->createdBy, 1);
  EXPECT_TRUE(engine::NearlyEqual(copy->gameObject().transform().Position(), engine::Vec3{1, 2, 0}));
  EXPECT_NEAR(b.S().GetView(weapon->GetComponent<NetworkView>()->ViewID)->gameObject().transform().Rotation(), 90.0f,
              1e-4);

  // One is destroyed by its owner; the late joiner gets exactly the three left, in the scene.
  ASSERT_TRUE(b.S().Destroy(thrown));
  // These frames let the destruction reach the room before the next member joins, so the late
  // joiner is sent three objects and not four.
  World().Step(5);
  auto& late = InRoom("late", "room", false);
  ASSERT_TRUE(World().StepUntil([&] { return Objects(late).size() == 3; }));
  // The wait above ends as soon as three objects are present, even if a fourth were still on its
  // way. The extra frames give it time to show before the maps are compared.
  World().Step(5);
  EXPECT_EQ(Objects(late), Objects(a));
  EXPECT_EQ(Objects(late), Objects(b));
  std::set<std::int32_t> ids;
  for (const auto& [id, object] : Objects(late)) ids.insert(id);
  EXPECT_EQ(ids.size(), 3u);
  EXPECT_EQ(late.S().GetView(view.ViewID)->gameObject().GetComponent<TestNinja>()->dataAtAwake,
            (protocol::ValueArray{Value("a"), Value("Mina")}));
}

// Members join in the order master, b, c and so have actor numbers 1, 2 and 3. Two crates of b,
// one of c and the master's rope make four objects, and the checks below count down from there: 3,
// 2, then none.
TEST_P(NetworkObjectTest, OnlyTheOwnerOrTheMasterDestroys) {
  auto& master = InRoom("master", "room", true);
  auto& b = InRoom("b", "room", false);
  auto& c = InRoom("c", "room", false);
  engine::GameObject* mine = b.S().Instantiate("Crate", {});
  b.S().Instantiate("Crate", {});
  c.S().Instantiate("Crate", {});
  master.S().InstantiateRoomObject("Rope", {});
  // c is waited for because it looks up b's crate by id right after this and uses the view without
  // a null check.
  ASSERT_TRUE(World().StepUntil([&] { return Objects(master).size() == 4 && Objects(c).size() == 4; }));
  const std::int32_t bNinja = mine->GetComponent<NetworkView>()->ViewID;

  EXPECT_FALSE(c.S().Destroy(&c.S().GetView(bNinja)->gameObject())) << "c does not own b's ninja";
  EXPECT_NE(c.S().GetView(bNinja), nullptr);
  EXPECT_FALSE(c.S().Destroy(c.E().Find("Plain")));
  // The master does not own this crate either; being master is enough. Four objects become three.
  EXPECT_TRUE(master.S().Destroy(&master.S().GetView(bNinja)->gameObject()));
  ASSERT_TRUE(World().StepUntil([&] { return Objects(b).size() == 3 && Objects(c).size() == 3; }));

  // A member's objects, then everything.
  EXPECT_TRUE(master.S().DestroyPlayerObjects(*master.S().CurrentRoom()->GetPlayer(3)));
  ASSERT_TRUE(World().StepUntil([&] { return Objects(b).size() == 2 && Objects(c).size() == 2; }));
  EXPECT_FALSE(c.S().DestroyAll());
  EXPECT_TRUE(master.S().DestroyAll());
  ASSERT_TRUE(World().StepUntil([&] { return Objects(b).empty() && Objects(c).empty(); }));
}

TEST_P(NetworkObjectTest, ALeaversObjectsGoOrStayWithTheRoomAsTheRoomSays) {
  for (bool cleanup : {true, false}) {
    SCOPED_TRACE(cleanup ? "cleanup on leave" : "objects stay");
    // Both passes use the same member and room names, so each builds its own world and does not
    // meet the members or the room options of the pass before.
    MakeWorld(GetParam());
    RoomOptions options;
    options.CleanupCacheOnLeave = cleanup;
    auto& master = InRoom("master", "room", true, options);
    auto& leaver = InRoom("leaver", "room", false);
    auto& other = InRoom("other", "room", false);
    const std::int32_t id = leaver.S().Instantiate("Crate", {})->GetComponent<NetworkView>()->ViewID;
    // The copy must have arrived before its owner leaves. Otherwise the null checks of the cleanup
    // pass could succeed merely because the object never got there.
    ASSERT_TRUE(World().StepUntil([&] { return other.S().GetView(id) != nullptr; }));
    leaver.S().LeaveRoom();
    ASSERT_TRUE(World().StepUntil(
        [&] { return other.recorder.Has("PlayerLeft leaver") && master.recorder.Has("PlayerLeft leaver"); }));
    // The news that a player left and the fate of its objects need not show in the same frame, so
    // a few more frames pass before the copies are looked at.
    World().Step(5);
    EXPECT_TRUE(Objects(leaver).empty()) << "leaving drops the local copies";
    if (cleanup) {
      EXPECT_EQ(other.S().GetView(id), nullptr);
      EXPECT_EQ(master.S().GetView(id), nullptr);
    } else {
      // This has to be an ASSERT: the lines after it use the view, and a null one would crash the
      // test instead of failing it.
      ASSERT_NE(other.S().GetView(id), nullptr);
      EXPECT_TRUE(other.S().GetView(id)->IsRoomView());
      // A room view has no member as owner, so control falls to the master alone: the same object
      // is not mine on other but is mine on master.
      EXPECT_FALSE(other.S().GetView(id)->IsMine());
      EXPECT_TRUE(master.S().GetView(id)->IsMine()) << "the master controls what the room owns";
      EXPECT_TRUE(master.S().Destroy(&master.S().GetView(id)->gameObject()));
    }
  }
}

TEST_P(NetworkObjectTest, OwnershipIsRequestedFromTheControllerAndTransfersReachEveryone) {
  auto& a = InRoom("a", "room", true);
  auto& b = InRoom("b", "room", false);
  auto& c = InRoom("c", "room", false);
  // Set before any request is made, because the hand-over of the crate awaited below depends on
  // a's consent.
  a.recorder.grantOwnershipRequests = true;
  const std::int32_t ninja = a.S().Instantiate("Crate", {})->GetComponent<NetworkView>()->ViewID;
  const std::int32_t rope = a.S().InstantiateRoomObject("Rope", {})->GetComponent<NetworkView>()->ViewID;
  ASSERT_TRUE(World().StepUntil([&] { return c.S().GetView(ninja) != nullptr && c.S().GetView(rope) != nullptr; }));

  // c asks for a's ninja; a (its controller) hands it over; everyone hears of it.
  c.S().GetView(ninja)->RequestOwnership();
  // The text must match the recorder's line exactly, with the view id first and then the nicknames
  // of the old and new owner.
  const std::string transfer = "OwnershipTransfered " + std::to_string(ninja) + " from a to c";
  ASSERT_TRUE(World().StepUntil(
      [&] { return a.recorder.Has(transfer) && b.recorder.Has(transfer) && c.recorder.Has(transfer); }));
  EXPECT_TRUE(a.recorder.Has("OwnershipRequest " + std::to_string(ninja) + " by c"));
  EXPECT_FALSE(b.recorder.Has("OwnershipRequest " + std::to_string(ninja) + " by c")) << "only the controller is asked";
  EXPECT_TRUE(c.S().GetView(ninja)->IsMine());
  EXPECT_FALSE(a.S().GetView(ninja)->IsMine());

  // b takes the ninja it does not own: refused (fixed ownership).
  b.S().GetView(ninja)->TransferOwnership(b.S().LocalPlayer());
  // The call itself returns nothing to check; the refusal comes back later and shows only in the
  // log, so the test steps until that line appears. Without the wait, the owner check below would
  // pass before the request had been judged.
  ASSERT_TRUE(World().StepUntil([&] { return LogLinesContaining("TransferOwnership refused (OperationDenied") == 1; }));
  EXPECT_EQ(a.S().GetView(ninja)->OwnerActorNr(), 3);

  // The rope (takeover) is taken by b, then by c from b, then handed back to the room.
  b.S().GetView(rope)->TransferOwnership(b.S().LocalPlayer());
  // The wait is on c, which acts next: it has to know b as the owner before it takes the rope from
  // b.
  ASSERT_TRUE(World().StepUntil([&] { return c.S().GetView(rope)->OwnerActorNr() == 2; }));
  c.S().GetView(rope)->TransferOwnership(c.S().LocalPlayer());
  ASSERT_TRUE(World().StepUntil([&] { return a.S().GetView(rope)->OwnerActorNr() == 3; }));
  // A null player stands for the room as the new owner.
  c.S().GetView(rope)->TransferOwnership(nullptr);
  ASSERT_TRUE(World().StepUntil([&] {
    return a.S().GetView(rope)->IsRoomView() && b.S().GetView(rope)->IsRoomView() && c.S().GetView(rope)->IsRoomView();
  }));
  // a made the room and is still its master, so it controls the rope again although no member owns
  // it.
  EXPECT_TRUE(a.S().GetView(rope)->IsMine());
  EXPECT_TRUE(b.recorder.Has("OwnershipTransfered " + std::to_string(rope) + " from c to room"));
}

// Each refused creation must return null at once and log its reason exactly once. The cases differ
// in what is lacking: a room, a NetworkView, a known template, and space for the data.
TEST_P(NetworkObjectTest, CreationsThatCannotBeMadeAreRefusedHere) {
  auto& alone = Connected("alone");
  EXPECT_EQ(alone.S().Instantiate("Crate", {}), nullptr);
  EXPECT_EQ(LogLinesContaining("Instantiate('Crate') needs a room"), 1u);
  auto& a = InRoom("a", "room", true);
  EXPECT_EQ(a.S().Instantiate("Plain", {}), nullptr);
  EXPECT_EQ(LogLinesContaining("template 'Plain' has no NetworkView"), 1u);
  EXPECT_EQ(a.S().Instantiate("Nowhere", {}), nullptr);
  EXPECT_EQ(LogLinesContaining("Unknown template 'Nowhere'"), 1u);
  // Data the server would not keep is not sent, and nothing is left behind.
  EXPECT_EQ(a.S().Instantiate("Crate", {}, 0, 0, {Value(std::string(protocol::limits::INSTANTIATION_DATA_BYTES, 'x'))}),
            nullptr);
  // The string is as long as the whole limit, so whatever its encoding adds to the characters
  // takes the data over.
  EXPECT_EQ(LogLinesContaining("instantiation data of 'Crate' is over 1024 bytes"), 1u);
  // A creation sent by mistake would need some frames to show up, so the check for leftovers comes
  // after them.
  World().Step(3);
  EXPECT_TRUE(Objects(a).empty());
}

// Every TEST_P above runs once per transport, so a new test must hold both in memory and over
// ENet, where messages may need more frames to arrive.
INSTANTIATE_TEST_SUITE_P(Transports, NetworkObjectTest, ::testing::Values(Transport::InMemory, Transport::Enet),
                         TransportName);

}  // namespace
}  // namespace platform::multiplayer::testing
