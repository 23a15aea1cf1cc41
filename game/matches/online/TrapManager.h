#pragma once

#include "engine/base/Vector.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class ComponentRegistry;
class GameObject;
}  // namespace engine

namespace game {

class GameController;

// The trap-placing phase's side of a match, as the match flow calls it. The phase's rules
// (the preview, placing and removing traps) are not built yet: this keeps the calls and shows
// or hides the map's trap surfaces, so the flow around it runs as it will with them.
class TrapManager : public engine::Component {
 public:
  engine::Ref<GameController> controller;
  engine::Ref<engine::GameObject> camera;           // the camera rig
  engine::Ref<engine::GameObject> TrapInstallable;  // the map's trap surfaces ("TrapInstallable")

  void Init(GameController* gameController, engine::GameObject* cameraRig);
  // Shows the map's trap surfaces (once).
  void ShowTrapInstallable();
  void InitTempTrap(engine::Vec3 /*position*/) {}  // the player's trap preview at a position
  bool IsInstalled() const { return false; }       // whether this client has placed its trap
  void HandleTrap() {}                             // each fixed step of the trap phase
  void DestoryTrap() {}                            // removes this client's placed trap
  // Removes the preview and hides the trap surfaces.
  void Clear();

  static void Register(engine::ComponentRegistry& registry);

 private:
  bool shown_ = false;
};

}  // namespace game
