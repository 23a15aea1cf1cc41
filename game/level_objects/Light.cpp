/*
 * Runs a lamp from two pieces of state: the alpha that IsLit reads, and a countdown. A ninja
 * entering a lit lamp leads to Fire, which dims it and starts the countdown. Update runs that
 * down, relights the lamp and fires again if onNinja is still set.
 */
#include "game/level_objects/Light.h"

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Layers.h"
#include "engine/render/SpriteRenderer.h"
#include "game/character/Ninja.h"
#include "game/core/GameEvent.h"
#include "game/core/GameLayers.h"
#include "game/core/ResourcePaths.h"
#include "game/level_objects/ReInstantiatable.h"
#include "platform/events/EventBus.h"

namespace game {

namespace {
// Alpha 0.5 is below the 1.0 that IsLit asks for, so this colour also marks the lamp as off.
constexpr engine::Color OFF_COLOR{0.5f, 0.5f, 0.5f, 0.5f};
constexpr engine::Color ON_COLOR{1.0f, 1.0f, 1.0f, 1.0f};
}  // namespace

void Light::Start() { ReInstantiateIfMarked(*this, "Light"); }

void Light::OnTriggerEnter2D(engine::Collider2D& other) {
  Ninja* ninja = other.GetComponent<Ninja>();
  if (ninja == nullptr) return;
  // Kept even while the lamp is dark, so that Update can fire at a ninja already inside when it
  // relights.
  onNinja = ninja;
  if (IsLit()) Fire(*ninja);
}

void Light::OnTriggerExit2D(engine::Collider2D& other) {
  if (other.GetComponent<Ninja>() != nullptr) onNinja = nullptr;
}

void Light::Update() {
  if (timer > 0.0f) timer -= engine::Time::DeltaTime();
  // Strictly below zero: a dim lamp whose timer was never set rests at 0 and stays dark.
  if (!IsLit() && timer < 0.0f) {
    SwitchOn();
    if (Ninja* ninja = onNinja.Get()) Fire(*ninja);
  }
}

void Light::Fire(Ninja& ninja) {
  // Only the broadcast depends on ownership; look and timer change regardless.
  if (IsMineHere(ninja)) platform::EventBus::Broadcast(GameEvent::MULTI_BLIND);
  SetLook(ResourcePaths::LIGHT_OFF_SPRITE, OFF_COLOR, GameLayers::IGNORE);
  timer = COOL_TIME;
}

void Light::SwitchOn() { SetLook(ResourcePaths::LIGHT_SPRITE, ON_COLOR, GameLayers::TRAP); }

void Light::SetLook(std::string_view sprite, engine::Color color, std::string_view layer) {
  gameObject().SetLayer(engine::Layers::NameToLayer(layer));
  if (!spriteRenderer) return;
  spriteRenderer->sprite.reset();
  spriteRenderer->spritePath = std::string(sprite);
  spriteRenderer->color = color;
}

void Light::Register(engine::ComponentRegistry& registry) {
  registry.Register<Light>("Light", [](engine::FieldList<Light>& fields) {
    fields.Add("COOL_TIME", &Light::COOL_TIME).Add("timer", &Light::timer);
  });
}

}  // namespace game
