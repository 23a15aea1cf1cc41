/*
 * Starts a timer routine that ends with the gas hitting itself.
 */
#include "game/level_objects/Gas.h"

#include "engine/base/Log.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "game/level_objects/Destroyable.h"

namespace game {

void Gas::Start() { StartRoutine(Expire()); }

engine::Routine Gas::Expire() {
  co_await engine::WaitForSeconds{LIFETIME};
  if (Destroyable* destroyable = GetComponent<Destroyable>()) {
    // A single hit, so the gas goes only if its Destroyable has 1 energy left; with 2 it would
    // stay.
    destroyable->Attacked(std::nullopt);
  } else {
    engine::Log::Error("Gas '" + gameObject().Name() + "': no Destroyable; the gas stays");
  }
}

void Gas::Register(engine::ComponentRegistry& registry) { registry.Register<Gas>("Gas"); }

}  // namespace game
