#include "game/matches/SuddenStoneAttack.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/core/ResourcePaths.h"
#include "game/matches/StrikeObjects.h"

namespace game {

engine::Routine SuddenStoneAttack::OperateRoutine(bool /*arg*/) {
  co_await Blink();
  // The warning stays as the last blink step left it; only the remembered alpha is cleared.
  rememberedAlpha_ = 0.0f;
  co_await engine::WaitForSeconds{STRIKE_DELAY};
  CreateStrikeObject(GetEngine(), ResourcePaths::ENEMY_DROPPED_STONE, {transform().Position().x, StartPostion.y, 0.0f});
  Hide();
}

void SuddenStoneAttack::Register(engine::ComponentRegistry& registry) {
  registry.Register<SuddenStoneAttack>("SuddenStoneAttack",
                                       [](engine::FieldList<SuddenStoneAttack>& fields) { AddCommonFields(fields); });
}

}  // namespace game
