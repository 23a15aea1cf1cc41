#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/matches/RaceRules.h"

// When a survival match is decided and what each player is paid. The game clients run these
// rules on the "death" and "end" changes they see, the room server on the same changes in the
// same order, and the backend pays by them.
namespace common::matches {

inline constexpr std::int32_t ELIMINATION_DEATHS = 10;    // a solo player's tenth death eliminates him
inline constexpr std::int32_t TEAM_DEATH_LIMIT = 15;      // a team's fifteenth death ends the match
inline constexpr std::int32_t SURVIVAL_TEAM_SILVER = 50;  // each player of the winning side, and everyone at a draw

struct SurvivalPlayer {
  std::string nickname;
  std::int32_t team = 0;    // solo rooms: the nickname hash
  std::int32_t deaths = 0;  // the player's "death"
};

// A survival match as a client (or the server) sees it at one moment.
struct SurvivalView {
  bool solo = true;
  int initialPlayersCount = 0;
  std::vector<std::string> endPlayers;           // eliminated players, in elimination order
  std::vector<std::string> dodgePlayers;         // everyone who left during the match, spectators too
  std::vector<SurvivalPlayer> players;           // the players in the room now, in the service's order
  std::array<std::int32_t, 2> teamDeaths{0, 0};  // red (0) and blue (1), counted from the "death" changes
};

// No players left: decided. Solo: a lone starter plays until the clock; else decided when at
// most one starter is neither eliminated nor gone, and with one player left decided (a draw
// when nobody was eliminated). Team: a draw when a side has no players; else decided at a
// side's fifteenth death.
EndDecision CheckSurvivalEnd(const SurvivalView& match);

// The player's deaths, plus for an eliminated player the eliminations from his on (so every
// eliminated player ranks behind every survivor, the earlier the further).
std::int32_t ScaledDeath(const SurvivalView& match, const SurvivalPlayer& player);

// A solo player's place at the end: the players tied with his scaled deaths share the places
// they hold and the silver of those places (truncated toward zero).
struct SurvivalPlace {
  int lowestRank = 0;  // the group's last place, which the title shows
  int tied = 1;        // players in the group, this one included
  std::int32_t silver = 0;
};
SurvivalPlace SoloSurvivalPlace(const SurvivalView& match, std::string_view nickname);
// The silver of the tied group holding the places lowestRank − tied + 1 … lowestRank.
std::int32_t SharedPlaceSilver(int initialPlayersCount, int lowestRank, int tied);

enum class SideResult { Win, Loss, Draw };
// The result of `team` at the end of a team match: fewer deaths win; equal is a draw.
SideResult SurvivalSideResult(const std::array<std::int32_t, 2>& teamDeaths, std::int32_t team);

// What an eliminated player who leaves before the decision is paid: the place his elimination
// gave him (`position` among the eliminated, from 0).
std::int32_t EliminatedLeaverSilver(int position);

}  // namespace common::matches
