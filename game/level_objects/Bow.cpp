/*
 * Shoots arrows on a timer and lets a stunned ninja behind the bow break it. Bow counts down in
 * Update and calls ShotArrow directly outside a room, while inside one the controlling client
 * sends it to all. BowBehind remembers the ninja in its trigger and watches its stun time each
 * frame, then strikes the Destroyable above it.
 */
#include "game/level_objects/Bow.h"

#include "engine/base/Log.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/character/Ninja.h"
#include "game/level_objects/ArrowPool.h"
#include "game/level_objects/Destroyable.h"
#include "game/level_objects/ReInstantiatable.h"
#include "game/rooms/NetworkVocabulary.h"
#include "platform/multiplayer/MultiplayerService.h"
#include "platform/multiplayer/NetworkView.h"

namespace game {

void Bow::Awake() {
  Trap::Awake();
  if (!arrowPool) arrowPool = GetComponentInChildren<ArrowPool>(true);
  if (!arrowPool) engine::Log::Error("Bow '" + gameObject().Name() + "': no ArrowPool to shoot from");
  RegisterRpc(std::string(NetworkVocabulary::SHOT_ARROW), &Bow::ShotArrow);
}

void Bow::Start() { ReInstantiateIfMarked(*this, "Bow"); }

void Bow::Update() {
  // The countdown stands still while the bow is not fully opaque.
  if (Alpha() < 1.0f) return;
  timer -= engine::Time::DeltaTime();
  // `timer` starts at 0, so the first frame with a positive delta time takes it below zero and
  // shoots.
  if (timer >= 0.0f) return;
  if (!Network().InRoom()) {
    ShotArrow();
    return;
  }
  platform::multiplayer::NetworkView* view = networkView();
  if (view != nullptr && view->IsMine())
    view->RPC(NetworkVocabulary::SHOT_ARROW, platform::multiplayer::RpcTarget::All);
}

void Bow::ShotArrow() {
  if (!spriteRenderer || !spriteRenderer->Enabled()) return;  // being removed
  ArrowPool* pool = arrowPool.Get();
  if (pool == nullptr) return;
  pool->Init(transform().Position() + engine::Vec3{0.0f, offsetY, 0.0f}, transform().LocalScale().x);
  // Reset here and not in Update, so clients that merely receive the shot restart their countdown
  // as well and stay in rhythm if control of the bow passes to them.
  timer = SHOT_PERIOD;
}

void Bow::Register(engine::ComponentRegistry& registry) {
  registry.Register<Bow>("Bow", [](engine::FieldList<Bow>& fields) { fields.Add("timer", &Bow::timer); });
}

void BowBehind::OnTriggerEnter2D(engine::Collider2D& other) {
  if (Ninja* entering = other.GetComponent<Ninja>()) ninja = entering;
}

void BowBehind::OnTriggerExit2D(engine::Collider2D& other) {
  if (other.GetComponent<Ninja>() != nullptr) ninja = nullptr;
}

void BowBehind::Update() {
  if (isDestroyed) return;
  const Ninja* inside = ninja.Get();
  // Tested every frame and not on entry, so a ninja stunned after walking in counts too. A stun of
  // 1 second qualifies until 0.35 seconds remain.
  if (inside == nullptr || inside->StunTimer <= STUN_THRESHOLD) return;
  // Set before the lookup, so a missing Destroyable is logged once and not every frame.
  isDestroyed = true;
  if (Destroyable* bow = GetComponentInParent<Destroyable>()) {
    bow->Attacked(std::nullopt);
  } else {
    engine::Log::Error("BowBehind on '" + gameObject().Name() + "': no Destroyable up the parent chain");
  }
}

void BowBehind::Register(engine::ComponentRegistry& registry) { registry.Register<BowBehind>("BowBehind"); }

}  // namespace game
