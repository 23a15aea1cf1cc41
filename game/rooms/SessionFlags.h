#pragma once

namespace engine {
class Engine;
}

namespace game {

// What the room scenes hand each other across scene loads, one set per engine (so several
// game clients in one process keep their own).
struct SessionFlags {
  // MultiGameManager.isRandom: the room's map was drawn at random for the coming match; set by
  // the waiting room's start countdown, cleared when the map goes back to random.
  bool isRandom = false;
  // RoomGameManager.isFromGame: the waiting room is entered back from a match (the player
  // keeps the properties it had in the room) rather than from the lobby (it writes them
  // afresh). A match sets it; the lobby and the waiting room's end clear it.
  bool isFromGame = false;

  static SessionFlags& Of(engine::Engine& engine);
};

}  // namespace game
