#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Vector.h"
#include "game/character/Ninja.h"

namespace game {

// One move of the self-playing ninja.
enum class ActionSort : std::int32_t { LEFT = 0, RIGHT = 1, JUMP = 2, KUNAI = 3 };

// A ninja that plays itself: one move of `actions` per physics step, then a 3-second pause,
// back to `initPosition`, and again, forever. No controls, no networking, no reload.
class KunaiJumpAssistant : public Ninja {
 public:
  static constexpr float REPEAT_DELAY = 3.0f;

  engine::Vec3 initPosition;        // local position of each repetition's start
  std::vector<ActionSort> actions;  // the moves, in order
  // Data form of `actions` ("LEFT", "RIGHT", "JUMP", "KUNAI"); read when the object wakes.
  std::vector<std::string> actionNames;

  static std::optional<ActionSort> ParseAction(std::string_view name);

  // How many times the sequence has started (the routine counts them).
  int Repetitions() const { return repetitions_; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void FixedUpdate() override;

  static void Register(engine::ComponentRegistry& registry);

 private:
  engine::Routine ActionRoutine();
  void Throw();

  int repetitions_ = 0;
};

}  // namespace game
