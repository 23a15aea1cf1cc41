// Who the local player is in rooms: the room ticket the service sends names it, a refused
// ticket ends the connection with its cause, one account holds one connection, and a member
// the master kicks hears so and cannot come back.

#include <gtest/gtest.h>

#include "tests/platform/multiplayer/MultiplayerFixture.h"

namespace platform::multiplayer::testing {
namespace {

using protocol::Value;

using IdentityTest = MultiplayerTest;

// The nickname the game set is what it plays under offline; connected, it is the ticket's.
TEST_P(IdentityTest, TheTicketsNameIsTheLocalPlayersNickname) {
  auto& host = InRoom("host", "room", true);
  TestClient& guest = AddClient("what-the-client-says");
  guest.S().SetRoomTicket(test_support::ClientRoom::Ticket("김민준"));
  ASSERT_TRUE(World().Connect(guest));
  EXPECT_EQ(guest.S().NickName(), "김민준");
  ASSERT_TRUE(World().JoinRoom(guest));
  EXPECT_EQ(guest.S().LocalPlayer()->NickName(), "김민준");
  EXPECT_TRUE(host.recorder.Has("PlayerEntered 김민준"));
}

TEST_P(IdentityTest, ARefusedTicketEndsTheConnectionWithItsCause) {
  TestClient& forger = AddClient("forger");
  std::string ticket = test_support::ClientRoom::Ticket("forger");
  ticket[3] = ticket[3] == 'A' ? 'B' : 'A';  // a payload byte: the signature no longer fits
  forger.S().SetRoomTicket(ticket);
  ASSERT_TRUE(forger.S().ConnectUsingSettings());
  ASSERT_TRUE(World().StepUntil([&] { return forger.recorder.Has("Disconnected TicketRefused"); }));
  EXPECT_FALSE(forger.recorder.Has("ConnectedToMaster"));
  EXPECT_EQ(LogLinesContaining("the server refused the connection (TicketBadSignature"), 1u);

  TestClient& unsigned_ = AddClient("unsigned");
  unsigned_.S().SetRoomTicket("");
  EXPECT_FALSE(unsigned_.S().ConnectUsingSettings());
  EXPECT_EQ(LogLinesContaining("Connect refused: no room ticket"), 1u);
}

// Signing in on a second device takes the player out of the room on the first.
TEST_P(IdentityTest, ASecondDeviceOfOneAccountReplacesTheFirst) {
  auto& host = InRoom("host", "room", true);
  TestClient& phone = AddClient("kim");
  phone.S().SetRoomTicket(test_support::ClientRoom::Ticket("kim", "account-kim"));
  ASSERT_TRUE(World().Connect(phone));
  ASSERT_TRUE(World().JoinRoom(phone));
  TestClient& tablet = AddClient("kim");
  tablet.S().SetRoomTicket(test_support::ClientRoom::Ticket("kim", "account-kim"));
  ASSERT_TRUE(World().Connect(tablet));
  ASSERT_TRUE(World().StepUntil([&] { return phone.recorder.Has("Disconnected SignedInElsewhere"); }));
  ASSERT_TRUE(World().StepUntil([&] { return host.recorder.Has("PlayerLeft kim"); }));
  EXPECT_TRUE(tablet.S().IsConnectedAndReady());
  EXPECT_EQ(host.S().CurrentRoom()->PlayerCount(), 1);
}

TEST_P(IdentityTest, AKickedMemberHearsItAndIsBanned) {
  auto& host = InRoom("host", "room", true);
  auto& guest = InRoom("guest", "room", false);
  auto& watcher = InRoom("watcher", "room", false);
  EXPECT_FALSE(guest.S().KickPlayer(*guest.S().MasterClient())) << "only the master kicks";
  EXPECT_FALSE(host.S().KickPlayer(*host.S().LocalPlayer())) << "never itself";
  ASSERT_TRUE(host.S().KickPlayer(*host.S().CurrentRoom()->GetPlayer(2)));
  ASSERT_TRUE(World().StepUntil([&] { return guest.recorder.Has("LeftRoom"); }));
  EXPECT_EQ(guest.recorder.StartingWith("Kicked").size(), 1u);
  EXPECT_FALSE(guest.S().InRoom());
  EXPECT_TRUE(guest.S().IsConnectedAndReady());
  ASSERT_TRUE(World().StepUntil([&] {
    const Value* banned = watcher.S().CurrentRoom()->Property("banned");
    return watcher.recorder.Has("PlayerLeft guest") && banned != nullptr && *banned == Value("guest,");
  }));
  EXPECT_FALSE(watcher.recorder.Has("Kicked"));

  guest.S().JoinRoom("room");
  ASSERT_TRUE(World().StepUntil([&] { return guest.recorder.Has("JoinRoomFailed Banned"); }));
}

INSTANTIATE_TEST_SUITE_P(Transports, IdentityTest, ::testing::Values(Transport::InMemory, Transport::Enet),
                         TransportName);

}  // namespace
}  // namespace platform::multiplayer::testing
