#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// When a race is decided and what each player is paid. Every game client runs these rules on
// the announcements it receives, the room server runs them on the same announcements in the
// same order to keep its record, and the backend pays by them.
namespace common::matches {

// Silver by place: the entry at (players at the start − rank); 4 players earn 100, 75, 50, 0.
inline constexpr std::array<std::int32_t, 4> INDIVIDUAL_SILVER_REWARD{0, 50, 75, 100};
inline constexpr std::int32_t TEAM_SILVER = 50;            // each winner, when the winners are not fewer
inline constexpr std::int32_t TEAM_MINORITY_SILVER = 100;  // each winner of the smaller side
inline constexpr std::int32_t RANKED_WIN_SILVER = 100;
inline constexpr std::int32_t DODGE_SILVER_PENALTY = 100;         // leaving an undecided race
inline constexpr std::int32_t RANKED_DODGE_SILVER_PENALTY = 200;  // leaving an undecided ranked race
inline constexpr std::int32_t RANKED_DODGE_RATING_PENALTY = 20;
inline constexpr std::int32_t START_RATING = 1000;  // a player without a rating

struct RacePlayer {
  std::string nickname;
  std::int32_t team = 0;  // solo rooms: the nickname hash
};

// A race as a client (or the server) sees it at one moment.
struct RaceView {
  bool solo = true;
  int initialPlayersCount = 0;            // players when the match began
  std::vector<std::string> endPlayers;    // finishers, in announcement order
  std::vector<std::string> dodgePlayers;  // everyone who left during the match, spectators too
  std::vector<RacePlayer> players;        // the players in the room now (spectators excluded)
};

// Distinct nicknames among the finishers and the leavers.
int EndOrDodgePlayersCount(const RaceView& race);

struct EndDecision {
  bool ended = false;
  bool draw = false;
};
// Solo: a draw when one player is left; else decided when at most one starting player is
// neither finished nor gone. Team: a draw when a team has no players left; else decided by
// the first finish.
EndDecision CheckRacingEnd(const RaceView& race);

// Place of `nickname`: its position among the finishers plus 1; finishers' count + 1 when it
// has not finished.
int MyRank(const std::vector<std::string>& endPlayers, std::string_view nickname);
// The silver of place `rank` among `initialPlayersCount` players; 0 outside the table.
std::int32_t IndividualReward(int initialPlayersCount, int rank);

struct TeamResult {
  std::int32_t winningTeam = 0;
  int winners = 0;  // players in the room on the winning team
  int losers = 0;   // the other players in the room
};
// The team of the first finisher and the sides' sizes; nothing before a finish or when the
// first finisher is no longer among the players.
std::optional<TeamResult> DecideTeams(const RaceView& race);
// What each winner of a team race is paid.
std::int32_t TeamReward(int winners, int losers);

// Whether leaving now counts as deserting: never for a spectator, a race that began with one
// player, or a match decided or timed out; otherwise always in a team room, and in a solo
// room unless the player has finished.
bool IsDodge(bool spectator, int initialPlayersCount, bool decidedOrTimedOut, bool solo, bool finished);

}  // namespace common::matches
