/*
 * Holds a body at a fixed velocity: Awake finds the Rigidbody2D and each physics step writes
 * Velocity to it again.
 */
#include "game/level_objects/MoveConstantSpeed.h"

#include "engine/base/Log.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody2D.h"

namespace game {

void MoveConstantSpeed::Awake() {
  // A body assigned beforehand is kept; the lookup only fills an empty reference.
  if (!body) body = GetComponent<engine::Rigidbody2D>();
  if (!body) engine::Log::Error("MoveConstantSpeed on '" + gameObject().Name() + "': the object has no Rigidbody2D");
}

void MoveConstantSpeed::FixedUpdate() {
  // Without a body the step passes silently, since Awake has logged it.
  if (engine::Rigidbody2D* rigidbody = body.Get()) rigidbody->SetVelocity(Velocity);
}

void MoveConstantSpeed::Register(engine::ComponentRegistry& registry) {
  registry.Register<MoveConstantSpeed>("MoveConstantSpeed", [](engine::FieldList<MoveConstantSpeed>& fields) {
    fields.Add("Velocity", &MoveConstantSpeed::Velocity);
  });
}

}  // namespace game
