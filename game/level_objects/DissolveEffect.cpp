/*
 * Moves a dissolve amount towards 1 or 0 each frame and copies it to the sprite's material. Awake,
 * Hide and Update all end in Write, which skips a missing renderer, so the amount keeps running
 * without one.
 */
#include "game/level_objects/DissolveEffect.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"

namespace game {

void DissolveEffect::Awake() {
  if (!renderer) renderer = GetComponent<engine::SpriteRenderer>();
  if (!renderer)
    engine::Log::Error("DissolveEffect on '" + gameObject().Name() + "': the object has no SpriteRenderer");
  // Puts the starting amount on the material without waiting for the first Update.
  Write();
}

engine::Material* DissolveEffect::material() const {
  engine::SpriteRenderer* sprite = renderer.Get();
  return sprite != nullptr ? &sprite->material : nullptr;
}

void DissolveEffect::Hide() {
  // isDissolving stays as it was: when false, the next Update begins to bring the sprite back.
  dissolveAmout = 1.0f;
  Write();
}

void DissolveEffect::Update() {
  const float change = engine::Time::DeltaTime();
  // Stops at the ends: 0.95 plus a 0.1 second frame gives 1.
  dissolveAmout = std::clamp(isDissolving ? dissolveAmout + change : dissolveAmout - change, 0.0f, 1.0f);
  Write();
}

void DissolveEffect::Write() {
  if (engine::Material* target = material()) target->SetFloat(engine::Material::DISSOLVE_AMOUNT, dissolveAmout);
}

void DissolveEffect::Register(engine::ComponentRegistry& registry) {
  registry.Register<DissolveEffect>("DissolveEffect", [](engine::FieldList<DissolveEffect>& fields) {
    fields.Add("dissolveAmout", &DissolveEffect::dissolveAmout);
    fields.Add("isDissolving", &DissolveEffect::isDissolving);
  });
}

}  // namespace game
