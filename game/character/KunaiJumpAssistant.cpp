#include "game/character/KunaiJumpAssistant.h"

#include "engine/base/Log.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "game/character/WeaponPool.h"

namespace game {

namespace {
constexpr std::string_view ASSISTANT_WEAPON_SPRITE = "Sprites/BlueRose";
// The order must match the values of ActionSort, because ParseAction casts the index: "JUMP" at
// index 2 becomes ActionSort::JUMP.
constexpr std::string_view ACTION_NAMES[] = {"LEFT", "RIGHT", "JUMP", "KUNAI"};
}  // namespace

// The match is exact, so "jump" in lower case gives no action.
std::optional<ActionSort> KunaiJumpAssistant::ParseAction(std::string_view name) {
  for (int i = 0; i < static_cast<int>(std::size(ACTION_NAMES)); ++i) {
    if (ACTION_NAMES[i] == name) return static_cast<ActionSort>(i);
  }
  return std::nullopt;
}

// With no names, moves already placed in actions are kept; otherwise the list is rebuilt from the
// names. An unknown name is logged and skipped, and the moves after it still play.
void KunaiJumpAssistant::Awake() {
  // The ninja's own creation step does not run: no room handling, no remote calls.
  if (actionNames.empty()) return;
  actions.clear();
  for (const std::string& name : actionNames) {
    if (auto action = ParseAction(name)) {
      actions.push_back(*action);
    } else {
      engine::Log::Error("KunaiJumpAssistant '" + gameObject().Name() + "': unknown action '" + name +
                         "' (expected LEFT, RIGHT, JUMP or KUNAI), skipped");
    }
  }
}

void KunaiJumpAssistant::OnEnable() {
  TakeComponents();
  weaponSprite = std::string(ASSISTANT_WEAPON_SPRITE);
  StartRoutine(ActionRoutine());
}

// The empty override replaces the inherited OnDisable, so none of its steps run for this ninja.
void KunaiJumpAssistant::OnDisable() {}

void KunaiJumpAssistant::FixedUpdate() {
  UpdateGrounded();
  UpdateJumpTimer();
  UpdateSlideTimer();
  UpdateWeaponTimer();
}

// The throw trigger fires even when there is no pool and no weapon appears.
void KunaiJumpAssistant::Throw() {
  if (WeaponPool* pool = Pool()) {
    const engine::Vec3 here = transform().Position();
    pool->InitWeapon({here.x, here.y}, 1.0f, weaponSprite, "");
  } else {
    engine::Log::Error("KunaiJumpAssistant '" + gameObject().Name() + "': no WeaponPool to throw from");
  }
  FireThrowTrigger();
}

engine::Routine KunaiJumpAssistant::ActionRoutine() {
  ++repetitions_;
  for (const ActionSort action : actions) {
    switch (action) {
      case ActionSort::LEFT:
        Move(-1.0f);
        break;
      case ActionSort::RIGHT:
        Move(1.0f);
        break;
      case ActionSort::JUMP:
        SetJump(JumpForce);
        break;
      case ActionSort::KUNAI:
        Throw();
        break;
    }
    co_await engine::WaitForFixedUpdate{};
  }
  co_await engine::WaitForSeconds{REPEAT_DELAY};
  transform().SetLocalPosition(initPosition);
  StartRoutine(ActionRoutine());
}

void KunaiJumpAssistant::Register(engine::ComponentRegistry& registry) {
  registry.Register<KunaiJumpAssistant>("KunaiJumpAssistant", [](engine::FieldList<KunaiJumpAssistant>& fields) {
    fields.Add("initPosition", &KunaiJumpAssistant::initPosition)
        .Add("actionNames", &KunaiJumpAssistant::actionNames)
        .Add("THROW_OFFSET_X", &Ninja::THROW_OFFSET_X)
        .Add("isInfiniteWeapon", &Ninja::isInfiniteWeapon);
  });
}

}  // namespace game
