// The shared room of game clients the game tests build on: who creates the room, that every
// member sees every other when Enter returns, and whose frame Run's work runs in.

#include <gtest/gtest.h>

#include "tests/support/room/ClientRoom.h"

namespace test_support {
namespace {

using platform::multiplayer::MultiplayerService;

class ClientRoomTest : public ::testing::TestWithParam<Transport> {};

TEST_P(ClientRoomTest, TheFirstToEnterCreatesTheRoomAndRunWorksInsideTheChosenClient) {
  ClientRoom room({.transport = GetParam()});
  struct Named : RoomClient {
    std::string seenAs;  // the service's nickname as work run for this client read it
  };
  auto& alice = room.Enter<Named>("alice");
  auto& bob = room.Enter<Named>("bob");
  auto& carol = room.Enter<Named>("carol");
  for (Named* client : room.Clients<Named>()) {
    ASSERT_TRUE(client->S().InRoom()) << client->S().NickName();
    EXPECT_EQ(client->S().CurrentRoom()->Name(), ClientRoom::ROOM);
    EXPECT_EQ(client->S().CurrentRoom()->PlayerCount(), 3) << client->S().NickName();
  }
  EXPECT_TRUE(alice.S().IsMasterClient());
  EXPECT_FALSE(carol.S().IsMasterClient());

  room.Run(bob, [&bob] { bob.seenAs = MultiplayerService::Current().NickName(); });
  EXPECT_EQ(bob.seenAs, "bob");
}

INSTANTIATE_TEST_SUITE_P(Transports, ClientRoomTest, ::testing::Values(Transport::InMemory, Transport::Enet),
                         TransportName);

}  // namespace
}  // namespace test_support
