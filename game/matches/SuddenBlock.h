#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class ComponentRegistry;
class GameObject;
}  // namespace engine

namespace game {

// A block shown and hidden on a fixed cycle from the moment the object starts, on each client
// by itself: nothing for HIDDEN_TIME, the warning Background for WARNING_TIME, then the Block
// (its collider is what hurts) for BLOCK_TIME, and again.
class SuddenBlock : public engine::Component {
 public:
  static constexpr float HIDDEN_TIME = 1.0f;   // seconds
  static constexpr float WARNING_TIME = 1.0f;  // seconds
  static constexpr float BLOCK_TIME = 2.0f;    // seconds

  engine::Ref<engine::GameObject> Background;
  engine::Ref<engine::GameObject> Block;
  // Data form of the two: paths below this object, looked up when it wakes.
  std::string BackgroundPath = "Background";
  std::string BlockPath = "Block";

  void Awake() override;
  void Start() override;

  static void Register(engine::ComponentRegistry& registry);

 private:
  engine::Ref<engine::GameObject> FindPart(const std::string& path) const;
  engine::Routine Cycle();
};

}  // namespace game
