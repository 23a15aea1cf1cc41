#pragma once

#include <string>
#include <string_view>

#include "engine/core/Routine.h"
#include "game/core/ResourcePaths.h"
#include "game/level_objects/Trap.h"

namespace engine {
class ComponentRegistry;
}

namespace game {

// A biting plant. A ninja touching its collider named "Head" kills it, touching any other of
// its colliders fails that ninja; a thrown weapon entering its trigger kills it. A dead plant
// loses its colliders, fades out, leaves a gas cloud and goes. In a room the client that owns
// the killing ninja or weapon sends "Dead"; every client fades its copy and then sends
// "GenerateGas", which each copy runs once: the master client makes the one networked gas.
class Plant : public Trap {
 public:
  static constexpr std::string_view GAS_PATH = ResourcePaths::GAS;
  static constexpr std::string_view HEAD = "Head";  // name of the collider object that kills it

  std::string gas{GAS_PATH};  // template of the gas it leaves

  void Dead();
  void GenerateGas();

  void Awake() override;
  void Start() override;
  void OnCollisionEnter2D(const engine::Collision2D& collision) override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;

  static void Register(engine::ComponentRegistry& registry);

 private:
  void Kill(bool mine);
  engine::Routine FadeOut();

  bool dead_ = false;
  bool gasGenerated_ = false;
};

}  // namespace game
