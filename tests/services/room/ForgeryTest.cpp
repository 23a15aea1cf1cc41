// What only the master client or the member itself may do: master-only remote methods, calls
// that must name their sender, a member's own properties held to what the game writes, objects
// that carry their creator's nickname, and kicking. One row per forgery, each beside the honest
// message it imitates; a refusal is an ErrorReply and one log line, never a disconnect. Raw
// protocol over the in-memory network.

#include <gtest/gtest.h>

#include "common/room_keys/RoomKeys.h"
#include "tests/services/room/RawClient.h"

namespace roomserver::testing {
namespace {

using protocol::ClientMessage;
using protocol::ErrorCode;
using protocol::Operation;
using protocol::PlayerRef;
using protocol::Value;

protocol::SendRpc Rpc(const std::string& method, protocol::ValueArray args = {}) {
  return protocol::SendRpc{7, method, protocol::RpcTarget::Others, 0, std::move(args), 0};
}
protocol::SetProperties Own(std::int32_t actor, const char* key, Value value) {
  return protocol::SetProperties{actor, {{key, std::move(value)}}};
}
protocol::Instantiate Object(std::int32_t viewId, const char* prefab, protocol::ValueArray data) {
  protocol::Instantiate message;
  message.viewId = viewId;
  message.prefab = prefab;
  message.data = std::move(data);
  return message;
}

class ForgeryTest : public ServerTest {
 protected:
  // alice (actor 1, the master), bob (2) and carol (3) in a solo room of four: two player seats.
  void Enter() {
    protocol::RoomOptionsWire options;
    options.maxPlayers = 4;
    alice = &InRoom("alice", "room", true, options);
    bob = &InRoom("bob", "room", false);
    carol = &InRoom("carol", "room", false);
  }

  RawClient* alice = nullptr;
  RawClient* bob = nullptr;
  RawClient* carol = nullptr;
};

TEST_F(ForgeryTest, EachForgeryIsRefusedAndTheHonestMessageGoesThrough) {
  Enter();
  const std::int32_t bobTeam = common::room_keys::NicknameHash("bob");
  struct Case {
    const char* what;
    RawClient* const* sender;
    ClientMessage message;
    Operation refused;  // Operation::Connect: accepted
  };
  constexpr Operation OK = Operation::Connect;
  const Case cases[] = {
      // Remote methods the master client alone sends.
      {"OnTrapTimer from a member", &bob, Rpc("OnTrapTimer", {Value(3)}), Operation::Rpc},
      {"InitGame from a member", &bob, Rpc("InitGame"), Operation::Rpc},
      {"OnInitTimer from a member", &bob, Rpc("OnInitTimer", {Value(3)}), Operation::Rpc},
      {"OnGameTimer from a member", &bob, Rpc("OnGameTimer", {Value(3)}), Operation::Rpc},
      {"TimeOut from a member", &bob, Rpc("TimeOut"), Operation::Rpc},
      {"Toast from a member", &bob, Rpc("Toast", {Value("hi")}), Operation::Rpc},
      {"UpdateIsStarted from a member", &bob, Rpc("UpdateIsStarted", {Value(true)}), Operation::Rpc},
      {"Kick from a member", &bob, Rpc("Kick"), Operation::Rpc},
      {"SuddenAttack from a member", &bob, Rpc("SuddenAttack", {Value(1), Value(protocol::Vec3f{}), Value(false)}),
       Operation::Rpc},
      {"InstallTrap from a member", &bob, Rpc("InstallTrap", {Value(true), Value(protocol::Vec3f{})}), Operation::Rpc},
      {"OnGameTimer from the master", &alice, Rpc("OnGameTimer", {Value(3)}), OK},
      {"Toast from the master", &alice, Rpc("Toast", {Value("hi")}), OK},
      // Calls that name their sender.
      {"OnPlayerEnd naming another", &bob, Rpc("OnPlayerEnd", {Value("carol")}), Operation::Rpc},
      {"OnPlayerEnd without a name", &bob, Rpc("OnPlayerEnd"), Operation::Rpc},
      {"OnPlayerEnd naming oneself", &bob, Rpc("OnPlayerEnd", {Value("bob")}), OK},
      {"TryReady for another", &bob, Rpc("TryReady", {Value(PlayerRef{3})}), Operation::Rpc},
      {"TryReady with an actor number", &bob, Rpc("TryReady", {Value(2)}), Operation::Rpc},
      {"TryReady for oneself", &bob, Rpc("TryReady", {Value(PlayerRef{2})}), OK},
      {"TrySpectate for another", &bob, Rpc("TrySpectate", {Value(PlayerRef{3})}), Operation::Rpc},
      {"TrySpectate for oneself", &bob, Rpc("TrySpectate", {Value(PlayerRef{2})}), OK},
      {"ChangeTeam for another", &bob, Rpc("ChangeTeam", {Value(PlayerRef{1})}), Operation::Rpc},
      {"ChangeTeam for oneself", &bob, Rpc("ChangeTeam", {Value(PlayerRef{2})}), OK},
      {"RequestInstallTrap for another", &bob,
       Rpc("RequestInstallTrap", {Value(PlayerRef{3}), Value(protocol::Vec3f{}), Value(protocol::Vec2f{1, 1})}),
       Operation::Rpc},
      {"RequestInstallTrap for oneself", &bob,
       Rpc("RequestInstallTrap", {Value(PlayerRef{2}), Value(protocol::Vec3f{}), Value(protocol::Vec2f{1, 1})}), OK},
      {"a method of no rule", &bob, Rpc("ChangeSkin", {Value("Yusung")}), OK},
      // Properties: the room's and other members' are the master's.
      {"a member writing the room", &bob, Own(0, "map", Value(2)), Operation::SetProperties},
      {"a member writing another's ready", &bob, Own(3, "ready", Value(true)), Operation::SetProperties},
      {"the master writing another's ready", &alice, Own(3, "ready", Value(true)), OK},
      {"team 0 while one has none, as the game's reader writes it", &bob, Own(2, "team", Value(0)), OK},
      {"the master writing another's team", &alice, Own(2, "team", Value(12345)), OK},
      // A member's own properties: what the game writes for itself.
      {"getting ready by oneself", &bob, Own(2, "ready", Value(true)), Operation::SetProperties},
      {"ready as a number", &bob, Own(2, "ready", Value(0)), Operation::SetProperties},
      {"clearing one's ready", &bob, Own(2, "ready", Value(false)), OK},
      {"a team of one's choosing", &bob, Own(2, "team", Value(1)), Operation::SetProperties},
      {"one's solo team, the nickname hash", &bob, Own(2, "team", Value(bobTeam)), OK},
      {"the reader's 0 in a solo room, where the hash decides", &bob, Own(2, "team", Value(0)), OK},
      {"stepping back to spectate", &carol, Own(3, "isPlayer", Value(false)), OK},
      {"a seat while both are taken", &carol, Own(3, "isPlayer", Value(true)), Operation::SetProperties},
      {"a seat one holds already", &bob, Own(2, "isPlayer", Value(true)), OK},
      {"a key of no rule", &bob, Own(2, "level", Value(9)), OK},
      // Room state and scenes: the master's.
      {"a member closing the room", &bob, protocol::SetRoomState{false, 0, true, false, false, true},
       Operation::SetRoomState},
      {"a member loading a scene", &bob, protocol::LoadScene{"RacingNormalScene"}, Operation::LoadScene},
      // Objects carry their creator's own nickname; one ninja each.
      {"a ninja named for another", &bob, Object(200001, "Ninja", {Value("carol"), Value("Yusung")}),
       Operation::Instantiate},
      {"a ninja without data", &bob, Object(200001, "Ninja", {}), Operation::Instantiate},
      {"one's own ninja", &bob, Object(200001, "Ninja", {Value("bob"), Value("Yusung")}), OK},
      {"a second ninja", &bob, Object(200002, "Ninja", {Value("bob"), Value("Yusung")}), Operation::Instantiate},
      {"a weapon thrown for another", &bob, Object(200003, "Weapon", {Value(1.0f), Value("Kunai"), Value("carol")}),
       Operation::Instantiate},
      {"one's own weapon", &bob, Object(200003, "Weapon", {Value(1.0f), Value("Kunai"), Value("bob")}), OK},
      {"another object of no rule", &bob, Object(200004, "Traps/Bomb", {Value(1.0f)}), OK},
      // Kicking: the master's, never itself.
      {"a member kicking", &bob, protocol::KickMember{3}, Operation::KickMember},
      {"a member kicking the master", &bob, protocol::KickMember{1}, Operation::KickMember},
      {"the master kicking itself", &alice, protocol::KickMember{1}, Operation::KickMember},
  };
  for (const Case& c : cases) {
    for (auto& client : clients) client->Clear();
    log.clear();
    RawClient& sender = **c.sender;
    std::visit([&sender](const auto& message) { sender.Send(message); }, c.message);
    Pump();
    const protocol::ErrorReply* reply = sender.Last<protocol::ErrorReply>();
    if (c.refused == OK) {
      EXPECT_EQ(reply, nullptr) << c.what << ": " << (reply != nullptr ? reply->message : "");
      RawClient& other = &sender == carol ? *alice : *carol;
      EXPECT_FALSE(other.received.empty()) << c.what << ": nothing reached the others";
    } else {
      EXPECT_NE(reply, nullptr) << c.what << ": not refused";
      if (reply != nullptr) {
        EXPECT_EQ(reply->operation, c.refused) << c.what;
      }
      EXPECT_EQ(LinesContaining(" refused ("), 1u) << c.what;
      for (RawClient* other : {alice, bob, carol}) {
        if (other != &sender) {
          EXPECT_TRUE(other->received.empty()) << c.what << ": something was relayed";
        }
      }
    }
    for (RawClient* member : {alice, bob, carol}) EXPECT_FALSE(member->disconnected) << c.what;
  }
}

// A member's player seat: "isPlayer" true is refused while the seats are full, and accepted
// once one is free. Capacity: maximum occupancy less the two spectator seats.
TEST_F(ForgeryTest, ASeatIsTakenOnlyWhenOneIsFree) {
  Enter();
  carol->Send(Own(3, "isPlayer", Value(false)));
  bob->Send(Own(2, "isPlayer", Value(false)));
  Pump();
  carol->Clear();
  carol->Send(Own(3, "isPlayer", Value(true)));
  Pump();
  EXPECT_EQ(carol->Last<protocol::ErrorReply>(), nullptr) << "alice alone holds a seat";
  bob->Send(Own(2, "isPlayer", Value(true)));
  Pump();
  ASSERT_NE(bob->Last<protocol::ErrorReply>(), nullptr);
  EXPECT_EQ(bob->Last<protocol::ErrorReply>()->code, ErrorCode::OperationDenied);
  EXPECT_NE(bob->Last<protocol::ErrorReply>()->message.find("player seat"), std::string::npos);
}

// In a team room a member's own team is its actor number modulo 2, or 0 while it has none.
TEST_F(ForgeryTest, ATeamRoomsOwnTeamIsTheActorParity) {
  protocol::RoomOptionsWire options;
  options.properties = {{"isTeam", Value(true)}};
  InRoom("alice", "room", true, options);
  RawClient& member = InRoom("bob", "room", false);
  struct Case {
    std::int32_t team;
    bool accepted;
  };
  for (const Case& c : {Case{1, false}, Case{0, true}, Case{common::room_keys::NicknameHash("bob"), false}}) {
    member.Clear();
    member.Send(Own(2, "team", Value(c.team)));
    Pump();
    EXPECT_EQ(member.Last<protocol::ErrorReply>() == nullptr, c.accepted) << c.team;
  }
  // Actor 3's team is 1; the reader's 0 is taken while it has none, not over its team.
  RawClient& third = InRoom("carol", "room", false);
  for (const Case& c : {Case{1, true}, Case{0, false}, Case{1, true}}) {
    third.Clear();
    third.Send(Own(3, "team", Value(c.team)));
    Pump();
    EXPECT_EQ(third.Last<protocol::ErrorReply>() == nullptr, c.accepted) << "carol " << c.team;
  }
}

// The master removes a member: its nickname joins the ban list, the member hears why it left,
// the others see it go, and it cannot come back.
TEST_F(ForgeryTest, TheMastersKickRemovesAndBans) {
  Enter();
  for (auto& client : clients) client->Clear();
  alice->Send(protocol::KickMember{2});
  Pump();
  ASSERT_NE(bob->Last<protocol::LeftRoom>(), nullptr);
  EXPECT_EQ(bob->Last<protocol::LeftRoom>()->reason, protocol::LeaveReason::Kicked);
  for (RawClient* member : {alice, carol}) {
    ASSERT_NE(member->Last<protocol::PlayerLeft>(), nullptr);
    EXPECT_EQ(member->Last<protocol::PlayerLeft>()->actor, 2);
    ASSERT_NE(member->Last<protocol::PropertiesChanged>(), nullptr);
    EXPECT_EQ(member->Last<protocol::PropertiesChanged>()->properties.at("banned"), Value("bob,"));
  }
  EXPECT_EQ(LinesContaining("'alice' kicked client #"), 1u);

  bob->Send(protocol::JoinRoom{"room", ""});
  Pump();
  ASSERT_NE(bob->Last<protocol::ErrorReply>(), nullptr);
  EXPECT_EQ(bob->Last<protocol::ErrorReply>()->code, ErrorCode::Banned);
  EXPECT_FALSE(bob->disconnected);

  // The list grows by each kicked nickname and its comma.
  alice->Send(protocol::KickMember{3});
  Pump();
  ASSERT_NE(alice->Last<protocol::PropertiesChanged>(), nullptr);
  EXPECT_EQ(alice->Last<protocol::PropertiesChanged>()->properties.at("banned"), Value("bob,carol,"));
}

}  // namespace
}  // namespace roomserver::testing
