#pragma once

#include <cstdint>

#include "engine/core/Routine.h"
#include "game/level_objects/Hittable.h"
#include "platform/multiplayer/NetworkBehaviour.h"

namespace engine {
class ComponentRegistry;
}

namespace game {

// The hits a stage object can take. The hit that brings Energy to 0 completes the object's
// Quest with the attacker and removes the object: at once outside rooms (or for an object
// without a network id); in a room it hides and stops touching at once, and the removal
// ("DestroySelf", sent to all) follows one second later.
class Destroyable : public platform::multiplayer::NetworkBehaviour, public Hittable {
 public:
  static constexpr int MAX_ENERGY = 255;            // energy travels as one byte
  static constexpr float ROOM_REMOVE_DELAY = 1.0f;  // seconds

  int Energy = 1;  // hits left, 1 to MAX_ENERGY in data

  int MaxEnergy() const { return maxEnergy_; }
  // The energy a network copy was created with; the full energy stays as created.
  void SetEnergy(std::uint8_t energy);

  // One hit. An object already at 0 takes no more hits (its removal is under way).
  void Attacked(const Achiever& attacker) override;
  // Removes the object; in a room after ROOM_REMOVE_DELAY, by whoever may remove it.
  void DestroySelf();

  void Awake() override;

  static void Register(engine::ComponentRegistry& registry);

 private:
  void UpdateEnergyBar();
  void Hide();
  engine::Routine RemoveFromRoom();

  int maxEnergy_ = 1;
  bool removing_ = false;
};

}  // namespace game
