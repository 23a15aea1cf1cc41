/*
 * Blinks a warning, then shows a child object that carries a lightning effect. Awake resolves the
 * child first and the effect second, because the second search starts from the child. The strike
 * routine reads both references again at each use, so a missing part costs only its own step while
 * the waits and the final Hide still run.
 */
#include "game/matches/SuddenBoltAttack.h"

#include "engine/base/Log.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/LightningEffect.h"

namespace game {

void SuddenBoltAttack::Awake() {
  SuddenAttack::Awake();
  if (!bolt) {
    if (engine::Transform* child = transform().Find("Bolt")) bolt = &child->gameObject();
  }
  if (!bolt) {
    engine::Log::Error("SuddenBoltAttack on '" + gameObject().Name() + "': no child 'Bolt'; it strikes nothing");
    // Without the bolt there is nothing to search for an effect, and the call below would go
    // through an empty reference.
    return;
  }
  if (!boltScript) boltScript = bolt->GetComponentInChildren<engine::LightningEffect>(true);
  if (!boltScript) {
    engine::Log::Error("SuddenBoltAttack on '" + gameObject().Name() + "': no LightningEffect on 'Bolt'");
  }
}

engine::Routine SuddenBoltAttack::OperateRoutine(bool /*arg*/) {
  if (engine::LightningEffect* effect = boltScript.Get()) effect->Clear();
  // The bolt has to be hidden before the blink, so that showing it later is a real change and sets
  // off the effect. The end of this routine does not switch it off itself.
  if (engine::GameObject* strike = bolt.Get()) strike->SetActive(false);
  co_await Blink();
  SetWarningAlpha(0.0f);
  co_await engine::WaitForSeconds{STRIKE_DELAY};
  if (engine::GameObject* strike = bolt.Get()) strike->SetActive(true);  // the effect strikes when shown
  co_await engine::WaitForSeconds{BOLT_TIME};
  Hide();
}

void SuddenBoltAttack::Register(engine::ComponentRegistry& registry) {
  registry.Register<SuddenBoltAttack>("SuddenBoltAttack",
                                      [](engine::FieldList<SuddenBoltAttack>& fields) { AddCommonFields(fields); });
}

}  // namespace game
