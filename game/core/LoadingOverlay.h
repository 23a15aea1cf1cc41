#pragma once

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace game {

class LoadingCircle;

// The bootstrap's busy indicator over every scene: a screen canvas with one LoadingCircle,
// shown while a scene load is pending or the backend manager is busy. When the scene already
// shows a circle of its own (the main screen's follows the busy flag), that one stands for
// both, so there is never a second spinner on screen.
//
// Scenes are loaded through LoadScene (Managers::LoadScene): the circle shows, the frame is
// drawn with it, the scene changes at the end of that frame, and the circle goes once the new
// scene has started.
class LoadingOverlay : public engine::Component {
 public:
  // Above every scene's canvas (0 to 50), below the advertising overlay (900) and the toasts (1000).
  static constexpr int SORTING_ORDER = 800;

  // Builds the overlay's canvas as a child of `owner` (the bootstrap), its circle hidden.
  static LoadingOverlay* Create(engine::GameObject& owner);

  engine::Ref<LoadingCircle> Circle;

  // Refused, with a log line, for an unknown scene or while another load is pending.
  bool LoadScene(std::string_view scene);
  bool LoadPending() const { return !pendingScene_.empty(); }
  bool Shown() const;

  void LateUpdate() override;

 private:
  engine::Routine LoadAfterThisFrame(std::string scene);
  // Shows the circle while there is something to wait for and no other circle shows it.
  void Refresh();

  std::string pendingScene_;  // the scene being loaded; empty when none
};

}  // namespace game
