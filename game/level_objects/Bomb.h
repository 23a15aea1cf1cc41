#pragma once

#include "engine/core/Routine.h"
#include "game/level_objects/Trap.h"

namespace engine {
class ComponentRegistry;
}

namespace game {

// A networked mine. A ninja entering (or staying in) an active bomb's trigger makes it
// "Explode" for everyone: each ninja within BLAST_RADIUS is pushed away and stunned. A thrown
// weapon entering it is destroyed and greys the bomb ("Deactivate") without a blast. Either
// way the bomb is grey and off for OFF_TIME seconds. The calls travel only inside a room, so
// outside one a bomb does nothing.
class Bomb : public Trap {
 public:
  static constexpr float BLAST_RADIUS = 1.5f;
  static constexpr float BLAST_IMPULSE = 30.0f;
  static constexpr float STUN_TIME = 1.0f;  // seconds
  static constexpr float OFF_TIME = 5.0f;   // seconds

  bool isNinjaIn = false;

  void Explode();
  void Deactivate();

  void Awake() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;
  void OnTriggerStay2D(engine::Collider2D& other) override;
  void OnTriggerExit2D(engine::Collider2D& other) override;

  static void Register(engine::ComponentRegistry& registry);

 private:
  // Runs `local` on every client: through the room, or at once outside rooms.
  void SendToAll(std::string_view method, void (Bomb::*local)());
  engine::Routine Deactivation();
};

}  // namespace game
