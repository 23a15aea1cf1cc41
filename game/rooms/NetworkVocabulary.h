#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/room_keys/RoomKeys.h"

namespace game {

// Everything the game sends through the multiplayer service, named once: lobbies, property
// keys (defined in common/room_keys), the keep-alive windows, remote methods and networked
// templates. RoomHelper and PlayerHelper carry the keys they read under their own names too.
struct NetworkVocabulary {
  // Lobbies: the default one (empty name) lists normal rooms; ranked rooms live in "rank",
  // which is of the filter kind.
  static constexpr std::string_view RANK_LOBBY = common::room_keys::RANK_LOBBY;

  // Room properties.
  static constexpr std::string_view MODE = common::room_keys::MODE;
  static constexpr std::string_view MAP = common::room_keys::MAP;
  static constexpr std::string_view IS_TEAM = common::room_keys::IS_TEAM;
  static constexpr std::string_view IS_TRAP = common::room_keys::IS_TRAP;
  static constexpr std::string_view PLAYERS = common::room_keys::PLAYERS;
  static constexpr std::string_view BANNED = common::room_keys::BANNED;
  static constexpr std::string_view PASSWORD = common::room_keys::PASSWORD;
  static constexpr std::string_view CREATOR_RANK = common::room_keys::CREATOR_RANK;
  static constexpr std::string_view CREATOR_ID = common::room_keys::CREATOR_ID;

  // Lobby-listed keys of normal and of ranked rooms.
  static constexpr std::array<std::string_view, 7> NORMAL_ROOM_LOBBY_KEYS{MODE,    PLAYERS, MAP,     IS_TRAP,
                                                                          IS_TEAM, BANNED,  PASSWORD};
  static constexpr std::array<std::string_view, 5> RANK_ROOM_LOBBY_KEYS{CREATOR_RANK, CREATOR_ID, MAP, IS_TEAM,
                                                                        IS_TRAP};
  // Occupancy: normal rooms hold capacity + 2 (spectators); ranked rooms hold 2.
  static constexpr int SPECTATOR_SEATS = common::room_keys::SPECTATOR_SEATS;
  static constexpr int RANK_ROOM_MAX_PLAYERS = 2;

  // Player properties.
  static constexpr std::string_view LEVEL = common::room_keys::LEVEL;
  static constexpr std::string_view TEAM = common::room_keys::TEAM;
  static constexpr std::string_view READY = common::room_keys::READY;
  static constexpr std::string_view IS_PLAYER = common::room_keys::IS_PLAYER;
  static constexpr std::string_view DEATH = common::room_keys::DEATH;
  static constexpr std::string_view END = common::room_keys::END;
  static constexpr std::string_view OUT = common::room_keys::OUT;
  static constexpr std::string_view RANK = common::room_keys::RANK;

  // Seconds the connection survives while the application is in the background.
  static constexpr float KEEP_ALIVE_LOBBY = 30.0f;
  static constexpr float KEEP_ALIVE_WAITING_ROOM = 10.0f;
  static constexpr float KEEP_ALIVE_MATCH = 3.0f;

  // Ranked matchmaking: the creator's rating must lie strictly within this many points.
  static constexpr int MAX_POINT_GAP = 150;

  // Networked templates.
  static constexpr std::string_view NINJA = common::room_keys::NINJA_TEMPLATE;
  static constexpr std::string_view WEAPON = common::room_keys::WEAPON_TEMPLATE;
  static constexpr std::string_view ROPE = "Rope";
  static constexpr std::string_view TRAPS_FOLDER = "Traps/";
  static constexpr std::string_view GAS = "Traps/Gas";
  static constexpr std::string_view FIRE = "Enemies/Fire";
  static constexpr std::string_view DROPPED_STONE = "Enemies/DroppedStone";

  // Remote methods (the method name is the wire name; the room server checks the senders of
  // those defined in common/room_keys).
  static constexpr std::string_view ON_TRAP_TIMER = common::room_keys::ON_TRAP_TIMER;
  static constexpr std::string_view INIT_GAME = common::room_keys::INIT_GAME;
  static constexpr std::string_view ON_INIT_TIMER = common::room_keys::ON_INIT_TIMER;
  static constexpr std::string_view ON_GAME_TIMER = common::room_keys::ON_GAME_TIMER;
  static constexpr std::string_view TIME_OUT = common::room_keys::TIME_OUT;
  static constexpr std::string_view ON_PLAYER_END = common::room_keys::ON_PLAYER_END;
  static constexpr std::string_view SUDDEN_ATTACK = common::room_keys::SUDDEN_ATTACK;
  static constexpr std::string_view REQUEST_INSTALL_TRAP = common::room_keys::REQUEST_INSTALL_TRAP;
  static constexpr std::string_view INSTALL_TRAP = common::room_keys::INSTALL_TRAP;
  static constexpr std::string_view UPDATE_NAME_COLOR = "UpdateNameColor";
  static constexpr std::string_view CHANGE_SKIN = "ChangeSkin";
  static constexpr std::string_view DESTROY_ROPE = "DestroyRope";
  static constexpr std::string_view SET_INVINCIBILITY = "SetInvincibility";
  static constexpr std::string_view SET_OWNER_ID = "SetOwnerId";
  static constexpr std::string_view UPDATE_IS_STARTED = common::room_keys::UPDATE_IS_STARTED;
  static constexpr std::string_view TOAST = common::room_keys::TOAST;
  static constexpr std::string_view TRY_READY = common::room_keys::TRY_READY;
  static constexpr std::string_view TRY_SPECTATE = common::room_keys::TRY_SPECTATE;
  static constexpr std::string_view CHANGE_TEAM = common::room_keys::CHANGE_TEAM;
  static constexpr std::string_view KICK = common::room_keys::KICK;
  static constexpr std::string_view EXPLODE = "Explode";
  static constexpr std::string_view DEACTIVATE = "Deactivate";
  static constexpr std::string_view DEAD = "Dead";
  static constexpr std::string_view GENERATE_GAS = "GenerateGas";
  static constexpr std::string_view SHOT_ARROW = "ShotArrow";
  static constexpr std::string_view DESTROY_SELF = "DestroySelf";

  // The filter a ranked search sends: a creator rated strictly within MAX_POINT_GAP of
  // `rating`, and not this player's own room. A double quote in the id is written twice, so
  // the id stays one string literal whatever it holds.
  static std::string RankLobbyFilter(std::int32_t rating, std::string_view playerId);
};

}  // namespace game
