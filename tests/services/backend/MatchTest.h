/*
 * Gives match tests a backend that holds a freshly made service key, with short builders for what
 * is sent to it. A test makes accounts with NewPlayer, builds outcomes with Is, Place, TeamWin or
 * Ranked, wraps them with Match, then posts them through Settle or asks as a player through Claim.
 * Silver and Rating read the store directly, so a result is checked without a further API call.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/backend_api/MatchSettlement.h"
#include "common/room_tickets/RoomTicket.h"
#include "tests/services/backend/BackendApiTest.h"

namespace services::backend::testing {

namespace api = common::backend_api;

// A backend holding the service key, and the room server's side of it: settlements of
// players with real accounts, signed as the room server signs them.
class MatchTest : public BackendApiTest {
 protected:
  // Reads serviceKey, so it may run only once this class's members are constructed.
  TitleConfig Config() override {
    TitleConfig config = ShippedConfig();
    config.serviceKey = serviceKey;
    return config;
  }

  struct Player {
    std::string id, ticket;
  };
  Player NewPlayer(const std::string& customId) {
    const auto [id, ticket] = server->NewPlayer(customId);
    return {id, ticket};
  }

  // One player's outcome.
  static api::PlayerSettlement Is(const std::string& id, api::Outcome outcome) {
    api::PlayerSettlement s;
    s.playerId = id;
    s.outcome = outcome;
    return s;
  }
  static api::PlayerSettlement Place(const std::string& id, std::int32_t rank, std::int32_t tied = 1) {
    api::PlayerSettlement s = Is(id, api::Outcome::Place);
    s.rank = rank;
    s.tied = tied;
    return s;
  }
  static api::PlayerSettlement TeamWin(const std::string& id, std::int32_t winners, std::int32_t losers) {
    api::PlayerSettlement s = Is(id, api::Outcome::TeamWin);
    s.winners = winners;
    s.losers = losers;
    return s;
  }
  static api::PlayerSettlement Ranked(const std::string& id, api::Outcome outcome, const std::string& opponent) {
    api::PlayerSettlement s = Is(id, outcome);
    s.opponentId = opponent;
    return s;
  }

  // A match whose players are these ids, in this order (others may be made-up ids: only the
  // settled ones need accounts).
  static api::MatchSettlement Match(const std::string& matchId, api::MatchKind kind,
                                    const std::vector<std::string>& players,
                                    std::vector<api::PlayerSettlement> settlements) {
    // The player list starts empty and the loop fills it, so its order is that of the ids passed
    // in.
    api::MatchSettlement match{matchId, kind, {}, std::move(settlements)};
    for (const std::string& id : players) match.players.push_back({id, "nick-" + id, 0});
    return match;
  }
  Answer Settle(const api::MatchSettlement& match) const {
    return server->PostService(api::route::MATCH_SETTLE, api::ToJson(match));
  }
  Answer Claim(const Player& player, const std::string& matchId, api::ClaimKind kind, std::int64_t value = 0) const {
    return server->Post(api::route::MATCH_CLAIM, api::ToJson(api::MatchClaim{matchId, kind, value}), player.ticket);
  }

  // The lookup throws when the account has no "SV" balance, so a missing balance fails the test
  // instead of reading as 0.
  std::int64_t Silver(const std::string& id) { return server->GetStore().GetInventory(id).balances.at("SV"); }
  // Only one name is asked for, so the first row is the answer; nullopt tells a player without a
  // rating from one rated 0.
  std::optional<std::int64_t> Rating(const std::string& id) {
    for (const auto& statistic : server->GetStore().Statistics(id, std::vector<std::string>{"rank"})) {
      return statistic.value;
    }
    return std::nullopt;
  }

  // Must stay declared above serviceKey: members are initialized in declaration order, and
  // serviceKey is parsed from this text.
  const std::string serviceKeyText = room_tickets::NewTicketKeyText();
  const room_tickets::TicketKey serviceKey = *room_tickets::ParseTicketKey(serviceKeyText);
};

}  // namespace services::backend::testing
