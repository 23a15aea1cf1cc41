// What the server enforces inside rooms: the true sender on everything relayed, who may write
// which properties, the password and the ban list, and who may create, destroy and stream
// networked objects. Raw protocol over the in-memory network.

#include <gtest/gtest.h>

#include <map>

#include "tests/services/room/RawClient.h"

namespace roomserver::testing {
namespace {

using protocol::ErrorCode;
using protocol::Value;
using protocol::ValueMap;

using RoomRulesTest = ServerTest;

// The actor numbers in these tests come from the order of joining: a is 1, b is 2 and c is 3. So
// b's call and event must reach the members marked with sender 2.
TEST_F(RoomRulesTest, RelayedCallsAndEventsCarryTheTrueSender) {
  RawClient& a = InRoom("a", "room", true);
  RawClient& b = InRoom("b", "room", false);
  RawClient& c = InRoom("c", "room", false);
  a.Clear();
  c.Clear();
  b.Send(protocol::SendRpc{7, "OnPlayerEnd", protocol::RpcTarget::AllViaServer, 0, {Value("b")}, 0});
  b.Send(protocol::RaiseEvent{2, protocol::EventReceivers::All, {}, Value("hi")});
  Pump();
  // b is among the receivers because AllViaServer and All both send the message back to its
  // sender. A count of exactly one catches duplicates and keeps [0] from reading an empty vector.
  for (RawClient* receiver : {&a, &b, &c}) {
    ASSERT_EQ(receiver->All<protocol::RpcCall>().size(), 1u);
    EXPECT_EQ(receiver->All<protocol::RpcCall>()[0].sender, 2);
    ASSERT_EQ(receiver->All<protocol::EventRaised>().size(), 1u);
    EXPECT_EQ(receiver->All<protocol::EventRaised>()[0].sender, 2);
  }
}

// A claimed time is relayed unchanged when it lies between 1000 ms ago and now; other claims move
// to the nearer end of that span. With the clock at 5000, 4900 stays, 9999 becomes 5000 and 100
// becomes 4000.
TEST_F(RoomRulesTest, SenderTimestampsAreKeptWithinTheServerClock) {
  RawClient& a = InRoom("a", "room", true);
  RawClient& b = InRoom("b", "room", false);
  Net().Advance(5000);
  Pump();
  b.Clear();
  struct Case {
    std::uint64_t claimed;
    std::uint64_t relayed;
  };
  for (const Case& c : {Case{4900, 4900}, Case{9999, 5000}, Case{100, 4000}}) {
    a.Send(protocol::SendRpc{7, "M", protocol::RpcTarget::Others, 0, {}, c.claimed});
    Pump();
    ASSERT_NE(b.Last<protocol::RpcCall>(), nullptr);
    EXPECT_EQ(b.Last<protocol::RpcCall>()->sentTime, c.relayed) << "claimed " << c.claimed;
  }
}

// Members may change their own properties; another member's and the room's are for the master
// alone. Here b is actor 2 and c is actor 3, by the order of joining.
TEST_F(RoomRulesTest, PropertyWritesFollowTheMasterRules) {
  RawClient& master = InRoom("master", "room", true);
  RawClient& b = InRoom("b", "room", false);
  RawClient& c = InRoom("c", "room", false);
  struct Case {
    const char* what;
    RawClient* writer;
    std::int32_t actor;  // 0: room
    bool allowed;
  };
  const Case cases[] = {
      {"a member writes its own", &b, 2, true},           {"a member writes another's", &b, 3, false},
      {"a member writes the room's", &b, 0, false},       {"the master writes another's", &master, 3, true},
      {"the master writes the room's", &master, 0, true},
  };
  int step = 0;
  for (const Case& test : cases) {
    for (auto& client : clients) client->Clear();
    // Each case writes a new number, 1 to 5, so a change that comes back with the right content
    // belongs to this case.
    const ValueMap change{{"k", Value(std::int32_t{++step})}};
    test.writer->Send(protocol::SetProperties{test.actor, change});
    Pump();
    for (RawClient* member : {&master, &b, &c}) {
      const protocol::PropertiesChanged* changed = member->Last<protocol::PropertiesChanged>();
      if (test.allowed) {
        ASSERT_NE(changed, nullptr) << test.what;
        EXPECT_EQ(changed->actor, test.actor) << test.what;
        EXPECT_EQ(changed->properties, change) << test.what;
      } else {
        EXPECT_EQ(changed, nullptr) << test.what;
      }
    }
    // An error must come exactly when the write is refused, so an accepted write that also raised
    // an error fails here.
    const protocol::ErrorReply* refused = test.writer->Last<protocol::ErrorReply>();
    EXPECT_EQ(refused != nullptr, !test.allowed) << test.what;
    if (refused != nullptr) {
      EXPECT_EQ(refused->code, ErrorCode::OperationDenied) << test.what;
    }
  }
}

TEST_F(RoomRulesTest, ThePasswordNeverLeavesTheServer) {
  protocol::RoomOptionsWire options;
  options.properties = {{"password", Value("1234")}, {"mode", Value(std::int32_t{1})}};
  // The room itself asks for the password to be shown in the lobby, so the server has to leave it
  // out against the room's own options, while mode next to it still gets through.
  options.lobbyProperties = {"password", "mode"};
  RawClient& watcher = Connect("watcher");
  watcher.Send(protocol::JoinLobby{});
  Pump();
  RawClient& host = InRoom("host", "secret room", true, options);
  Net().Advance(500);
  Pump();

  // Last points into the client's received vector, so the pointer must not be used after the next
  // Pump or Clear, which may move or remove the messages.
  const protocol::RoomList* list = watcher.Last<protocol::RoomList>();
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->rooms.size(), 1u);
  EXPECT_TRUE(list->rooms[0].hasPassword);
  EXPECT_EQ(list->rooms[0].properties, (ValueMap{{"mode", Value(std::int32_t{1})}}));
  EXPECT_FALSE(host.Last<protocol::JoinedRoom>()->properties.contains("password"));
  EXPECT_TRUE(host.Last<protocol::JoinedRoom>()->hasPassword);

  // Changing it is not announced with its value either.
  host.Clear();
  // Both keys travel in one write: the announcement must still come, with map in it and password
  // left out.
  host.Send(protocol::SetProperties{0, {{"password", Value("5678")}, {"map", Value(std::int32_t{2})}}});
  Pump();
  ASSERT_NE(host.Last<protocol::PropertiesChanged>(), nullptr);
  EXPECT_EQ(host.Last<protocol::PropertiesChanged>()->properties, (ValueMap{{"map", Value(std::int32_t{2})}}));

  RawClient& guest = Connect("guest");
  // The password was changed from 1234 to 5678 above, so the old one now fails just as an empty
  // one does. The right one comes last because it puts the guest in the room.
  for (const auto& [typed, code] : {std::pair{"1234", ErrorCode::WrongPassword},
                                    std::pair{"", ErrorCode::WrongPassword}, std::pair{"5678", ErrorCode::Ok}}) {
    guest.Clear();
    guest.Send(protocol::JoinRoom{"secret room", typed});
    Pump();
    if (code == ErrorCode::Ok) {
      ASSERT_NE(guest.Last<protocol::JoinedRoom>(), nullptr);
      EXPECT_FALSE(guest.Last<protocol::JoinedRoom>()->properties.contains("password"));
    } else {
      ASSERT_NE(guest.Last<protocol::ErrorReply>(), nullptr) << typed;
      EXPECT_EQ(guest.Last<protocol::ErrorReply>()->code, code) << typed;
    }
  }
  // The watcher has not been cleared since it joined the lobby, so this goes through all the lists
  // it got, not just the latest.
  for (const auto& message : watcher.received) {
    if (const auto* rooms = std::get_if<protocol::RoomList>(&message)) {
      for (const auto& room : rooms->rooms) EXPECT_FALSE(room.properties.contains("password"));
    }
  }
}

// The refused creation must leave no room behind, hence the room count of 0. The client comes from
// Connect because InRoom expects the join to succeed.
TEST_F(RoomRulesTest, ReservedKeysMustHoldStrings) {
  RawClient& client = Connect("kim");
  protocol::RoomOptionsWire options;
  options.properties = {{"banned", Value(std::int32_t{3})}};
  client.Send(protocol::CreateRoom{"room", {}, options});
  Pump();
  ASSERT_NE(client.Last<protocol::ErrorReply>(), nullptr);
  EXPECT_EQ(client.Last<protocol::ErrorReply>()->code, ErrorCode::InvalidArgument);
  EXPECT_EQ(Net().Server().Stats().rooms, 0);
}

TEST_F(RoomRulesTest, PropertySetsAreBoundedInSize) {
  RawClient& master = InRoom("master", "room", true);
  master.Clear();
  ValueMap large;
  for (int i = 0; i < 3; ++i) large.emplace("k" + std::to_string(i), Value(std::string(300, 'x')));
  // The master is actor 1 and writes its own properties, which it may, so size is the reason left
  // for a refusal: three values of 300 characters, 900 before keys and encoding.
  master.Send(protocol::SetProperties{1, large});
  Pump();
  ASSERT_NE(master.Last<protocol::ErrorReply>(), nullptr);
  EXPECT_EQ(master.Last<protocol::ErrorReply>()->code, ErrorCode::InvalidArgument);
  EXPECT_EQ(master.Last<protocol::PropertiesChanged>(), nullptr);
}

// View ids carry an actor number in the hundred thousands: 200001 lies in the range of actor 2 and
// 300001 in that of actor 3, while a small id such as 5 belongs to the scene.
TEST_F(RoomRulesTest, NetworkedObjectsFollowTheirOwners) {
  RawClient& master = InRoom("master", "room", true);
  RawClient& b = InRoom("b", "room", false);
  RawClient& c = InRoom("c", "room", false);
  auto instantiate = [](std::int32_t viewId, bool roomObject) {
    protocol::Instantiate message;
    message.viewId = viewId;
    message.prefab = "Crate";
    message.roomObject = roomObject;
    return message;
  };
  struct Case {
    const char* what;
    RawClient* sender;
    protocol::Instantiate message;
    ErrorCode refusal;  // Ok: accepted
  };
  // The order counts. The fourth case needs the 200001 accepted in the first, and the streaming
  // and destroying below need both accepted objects, b's 200001 and the room's 100001.
  const Case cases[] = {
      {"an id in the sender's range", &b, instantiate(200001, false), ErrorCode::Ok},
      {"an id in another member's range", &b, instantiate(300001, false), ErrorCode::InvalidArgument},
      {"a scene id", &b, instantiate(5, false), ErrorCode::InvalidArgument},
      {"an id in use", &b, instantiate(200001, false), ErrorCode::InvalidArgument},
      {"a room object from a member", &b, instantiate(200002, true), ErrorCode::OperationDenied},
      {"a room object from the master", &master, instantiate(100001, true), ErrorCode::Ok},
  };
  for (const Case& test : cases) {
    for (auto& client : clients) client->Clear();
    test.sender->Send(test.message);
    Pump();
    const protocol::Instantiated* seen = c.Last<protocol::Instantiated>();
    if (test.refusal == ErrorCode::Ok) {
      ASSERT_NE(seen, nullptr) << test.what;
      EXPECT_EQ(seen->viewId, test.message.viewId) << test.what;
    } else {
      EXPECT_EQ(seen, nullptr) << test.what;
      ASSERT_NE(test.sender->Last<protocol::ErrorReply>(), nullptr) << test.what;
      EXPECT_EQ(test.sender->Last<protocol::ErrorReply>()->code, test.refusal) << test.what;
      EXPECT_EQ(test.sender->Last<protocol::ErrorReply>()->subject, test.message.viewId) << test.what;
    }
  }

  // Streams: only the controller's entries are relayed (the room object's is the master's).
  for (auto& client : clients) client->Clear();
  c.Send(protocol::SendState{0, {{200001, {Value(true)}}, {100001, {Value(true)}}}}, protocol::Channel::Unreliable);
  // A message is cut down entry by entry, not refused as a whole: 200001 is b's own and stays,
  // 100001 is the master's and goes.
  b.Send(protocol::SendState{0, {{200001, {Value(false)}}, {100001, {Value(false)}}}}, protocol::Channel::Unreliable);
  // Nobody instantiated 5; it is a scene id, and the master's entry for it is relayed.
  master.Send(protocol::SendState{0, {{100001, {Value(std::int32_t{1})}}, {5, {Value(std::int32_t{2})}}}},
              protocol::Channel::Unreliable);
  Pump();
  std::map<std::int32_t, std::vector<std::int32_t>> relayed;  // sender -> view ids
  for (const protocol::StateRelay& relay : c.All<protocol::StateRelay>()) {
    for (const protocol::StateEntry& entry : relay.entries) relayed[relay.sender].push_back(entry.viewId);
  }
  EXPECT_EQ(relayed, (std::map<std::int32_t, std::vector<std::int32_t>>{{1, {100001, 5}}, {2, {200001}}}));

  // Destroying: the owner or the master; a member cannot destroy another's or the room's.
  for (auto& client : clients) client->Clear();
  // c owns neither object, so each request gets an error of its own and the master hears of no
  // destruction.
  c.Send(protocol::Destroy{200001});
  c.Send(protocol::Destroy{100001});
  Pump();
  EXPECT_EQ(master.All<protocol::Destroyed>().size(), 0u);
  EXPECT_EQ(c.All<protocol::ErrorReply>().size(), 2u);
  master.Send(protocol::Destroy{200001});
  Pump();
  ASSERT_EQ(c.All<protocol::Destroyed>().size(), 1u);
  EXPECT_EQ(c.All<protocol::Destroyed>()[0].viewIds, std::vector<std::int32_t>{200001});
}

// What clients leave behind does not pile up: empty lobbies and closed rooms' objects are
// freed, and cached instantiation data is bounded.
TEST_F(RoomRulesTest, NothingAClientLeavesBehindPilesUp) {
  RawClient& wanderer = Connect("wanderer");
  for (int i = 0; i < 50; ++i) {
    // Joining a lobby leaves the one before, so after 50 joins 49 lobbies stand empty and must be
    // gone.
    wanderer.Send(protocol::JoinLobby{protocol::LobbyRef{"lobby " + std::to_string(i), protocol::LobbyType::Default}});
  }
  Pump();
  EXPECT_EQ(Net().Server().Stats().lobbies, 1) << "only the lobby it is in";
  wanderer.Send(protocol::LeaveLobby{});
  Pump();
  EXPECT_EQ(Net().Server().Stats().lobbies, 0);

  RawClient& owner = InRoom("owner", "room", true);
  protocol::Instantiate big;
  big.viewId = 100001;
  big.prefab = "Crate";
  // The string alone is as long as the limit, so with anything the encoding adds the data is too
  // large and the object is refused.
  big.data = {Value(std::string(protocol::limits::INSTANTIATION_DATA_BYTES, 'x'))};
  owner.Send(big);
  protocol::Instantiate small = big;
  small.viewId = 100002;
  small.data = {Value("kim"), Value("Yusung")};
  owner.Send(small);
  Pump();
  ASSERT_NE(owner.Last<protocol::ErrorReply>(), nullptr);
  // The last error names 100001, so 100002 raised none after it; the object counted below is that
  // second, small one.
  EXPECT_EQ(owner.Last<protocol::ErrorReply>()->subject, 100001);
  EXPECT_EQ(Net().Server().Stats().objects, 1);
  // The owner is alone in the room, so its leaving closes the room, and the counts of objects,
  // rooms and lobbies must all return to 0.
  owner.Send(protocol::LeaveRoom{});
  Pump();
  EXPECT_EQ(Net().Server().Stats().objects, 0);
  EXPECT_EQ(Net().Server().Stats().rooms, 0);
  EXPECT_EQ(Net().Server().Stats().lobbies, 0);
}

TEST_F(RoomRulesTest, TransfersAreAcceptedFromTheRightMembers) {
  RawClient& master = InRoom("master", "room", true);
  RawClient& b = InRoom("b", "room", false);
  RawClient& c = InRoom("c", "room", false);
  protocol::Instantiate fixed;
  fixed.viewId = 200001;
  fixed.prefab = "Crate";
  b.Send(fixed);
  protocol::Instantiate takeover = fixed;
  takeover.viewId = 200002;
  takeover.ownership = protocol::OwnershipMode::Takeover;
  b.Send(takeover);
  Pump();
  struct Case {
    const char* what;
    RawClient* sender;
    std::int32_t viewId;
    std::int32_t newOwner;
    bool accepted;
  };
  // The cases form a chain, each starting from the owners left by those before it. 200002 goes
  // from b to c, to the room (0) and back to b; 200001 goes from b to c and back to b. Moving or
  // removing a case changes what later ones test.
  const Case cases[] = {
      {"a member takes another's fixed object", &c, 200001, 3, false},
      {"a member takes another's takeover object", &c, 200002, 3, true},
      {"a member gives away an object it does not own", &b, 200002, 1, false},
      {"the owner hands it to the room", &c, 200002, 0, true},
      {"any member takes a room-owned object", &b, 200002, 2, true},
      {"the master moves any object", &master, 200001, 3, true},
      {"the new owner hands it back", &c, 200001, 2, true},
  };
  for (const Case& test : cases) {
    for (auto& client : clients) client->Clear();
    test.sender->Send(protocol::TransferOwnership{test.viewId, test.newOwner});
    Pump();
    const protocol::OwnerChanged* changed = master.Last<protocol::OwnerChanged>();
    if (test.accepted) {
      ASSERT_NE(changed, nullptr) << test.what;
      EXPECT_EQ(changed->owner, test.newOwner) << test.what;
      EXPECT_NE(test.sender->Last<protocol::OwnerChanged>(), nullptr) << test.what << ": the sender hears it too";
    } else {
      EXPECT_EQ(changed, nullptr) << test.what;
      ASSERT_NE(test.sender->Last<protocol::ErrorReply>(), nullptr) << test.what;
      EXPECT_EQ(test.sender->Last<protocol::ErrorReply>()->code, ErrorCode::OperationDenied)
          << test.what << ": " << test.sender->Last<protocol::ErrorReply>()->message;
    }
  }
  // A request goes to the controller only.
  for (auto& client : clients) client->Clear();
  // The chain above ended with 200001 in b's hands, so b gets the request and c, a former owner,
  // hears nothing.
  master.Send(protocol::RequestOwnership{200001});
  Pump();
  EXPECT_EQ(b.All<protocol::OwnershipRequested>().size(), 1u);
  EXPECT_EQ(c.All<protocol::OwnershipRequested>().size(), 0u);
}

TEST_F(RoomRulesTest, ALeaversCreationsGoOrStayAsTheRoomSays) {
  for (bool cleanup : {true, false}) {
    SCOPED_TRACE(cleanup ? "cleanup on leave" : "objects stay");
    // Both runs use the same room name and count on actor numbers 1 and 2, so each needs a new
    // server. The clients go first, while the network that made their transports still exists;
    // Net() then builds the next one on first use.
    clients.clear();
    network.reset();
    protocol::RoomOptionsWire options;
    options.cleanupCacheOnLeave = cleanup;
    RawClient& master = InRoom("master", "room", true, options);
    RawClient& leaver = InRoom("leaver", "room", false);
    protocol::Instantiate ninja;
    ninja.viewId = 200001;
    ninja.prefab = "Crate";
    leaver.Send(ninja);
    protocol::Instantiate rope;
    rope.viewId = 100001;
    rope.prefab = "Rope";
    rope.roomObject = true;
    master.Send(rope);
    Pump();
    // The leaver takes the room's rope, so it leaves owning one object it created and one it did
    // not. The Pump before this makes sure the server knows the rope before another client names
    // it.
    leaver.Send(protocol::TransferOwnership{100001, 2});
    Pump();
    master.Clear();
    leaver.Send(protocol::LeaveRoom{});
    Pump();
    ASSERT_NE(leaver.Last<protocol::LeftRoom>(), nullptr);
    // With cleanup the leaver's crate goes in one Destroyed message. The rope stays in both runs,
    // as a room object outlives whoever held it.
    EXPECT_EQ(master.All<protocol::Destroyed>().size(), cleanup ? 1u : 0u);

    // A late joiner sees what is left, owned by the room.
    RawClient& late = InRoom("late", "room", false);
    const std::vector<protocol::Instantiated> cached = late.All<protocol::Instantiated>();
    std::vector<std::string> prefabs;
    for (const auto& object : cached) {
      prefabs.push_back(object.prefab);
      EXPECT_EQ(object.owner, 0) << object.prefab;
    }
    // The order is checked as well: Rope with id 100001 comes before Crate with 200001, although
    // the crate was sent first.
    const std::vector<std::string> expected =
        cleanup ? std::vector<std::string>{"Rope"} : std::vector<std::string>{"Rope", "Crate"};
    EXPECT_EQ(prefabs, expected);
  }
}

}  // namespace
}  // namespace roomserver::testing
