// Every MatchTransportTest runs in memory and over ENet.
#include "tests/game/matches/online/MatchFixture.h"

namespace game::testing {

INSTANTIATE_TEST_SUITE_P(Transports, MatchTransportTest,
                         ::testing::Values(test_support::Transport::InMemory, test_support::Transport::Enet),
                         test_support::TransportName);

}  // namespace game::testing
