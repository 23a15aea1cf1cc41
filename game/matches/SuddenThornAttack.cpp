/*
 * Blinks a warning, then switches a child object on for a short time and off again. Awake finds
 * the child and hides it, so the first warning runs without it; a run that finishes switches it
 * off again before Hide, ready for the next.
 */
#include "game/matches/SuddenThornAttack.h"

#include "engine/base/Log.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace game {

void SuddenThornAttack::Awake() {
  SuddenAttack::Awake();
  if (!thorn) {
    if (engine::Transform* child = transform().Find("Thorn")) thorn = &child->gameObject();
  }
  if (!thorn) {
    engine::Log::Error("SuddenThornAttack on '" + gameObject().Name() + "': no child 'Thorn'; it strikes nothing");
    // Leaving here keeps the call below from going through an empty reference.
    return;
  }
  thorn->SetActive(false);
}

engine::Routine SuddenThornAttack::OperateRoutine(bool /*arg*/) {
  co_await Blink();
  SetWarningAlpha(0.0f);
  co_await engine::WaitForSeconds{STRIKE_DELAY};
  if (engine::GameObject* strike = thorn.Get()) strike->SetActive(true);
  co_await engine::WaitForSeconds{THORN_TIME};
  if (engine::GameObject* strike = thorn.Get()) strike->SetActive(false);
  Hide();
}

void SuddenThornAttack::Register(engine::ComponentRegistry& registry) {
  registry.Register<SuddenThornAttack>("SuddenThornAttack",
                                       [](engine::FieldList<SuddenThornAttack>& fields) { AddCommonFields(fields); });
}

}  // namespace game
