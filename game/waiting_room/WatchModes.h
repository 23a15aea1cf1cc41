#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class ComponentRegistry;
class FollowCamera;
class GameObject;
class Text;
}  // namespace engine

namespace game {

class GameController;
class Ninja;

// Points the follow camera of a client without a ninja of its own at another player's ninja
// (tracing) or lets the watcher scroll freely, and writes the watcher's instruction line. The
// waiting room and the match managers drive it from the attack and direction keys.
class SpectatorHelper : public engine::Component {
 public:
  enum class Mode : std::int32_t { None = 0, Tracing = 1, Free = 2 };

  static constexpr float SWITCH_DELAY = 0.5f;  // seconds of unscaled time between switches to tracing
  // Localization keys of the instruction line: free watching, and tracing ({0}: the player).
  static constexpr std::string_view FREE_TEXT = "spectate_free", TRACING_TEXT = "spectate_tracing";

  engine::Ref<engine::FollowCamera> Camera;
  engine::Ref<engine::Text> SpectatorMessage;
  double lastSwitchTime = -SWITCH_DELAY;  // unscaled seconds of the last switch to tracing
  Mode SpecMode = Mode::None;
  engine::Ref<Ninja> watchedNinja;

  // The actor owning the watched ninja's view; none without a watched ninja, view or owner.
  std::optional<std::int32_t> WatchActorNumber() const;
  bool IsSwitchTimeTooShort() const;

  // Traces the next ninja (direction > 0), the previous one (< 0) or the current one (0),
  // wrapping around; free watching when the room has no players.
  void SetTracingMode(float direction);
  void SetFreeMode();
  void Clear();
  // While tracing the ninja of `name`: moves on to the next one.
  void ChangeTargetIfNeeded(std::string_view name);

  // The watcher controls, run after each frame by the scene's manager: the attack key switches
  // between tracing and free watching when `acceptPress` allows (the managers' press guard:
  // 0.6 s in the waiting room, 0.5 s in a match), the direction keys change the traced ninja,
  // and otherwise touches scroll the view of `camera`.
  void RunControls(const GameController& controller, engine::GameObject* camera,
                   const std::function<bool()>& acceptPress);

  static void Register(engine::ComponentRegistry& registry);

 private:
  void Follow(Ninja* target);
  void SetMessage(const std::string& text);
};

}  // namespace game
