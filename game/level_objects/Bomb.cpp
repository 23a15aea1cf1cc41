/*
 * Runs a mine from contact to recovery. The trigger callbacks decide what happened and pass it to
 * SendToAll, which runs Explode or Deactivate through the room, or directly when there is no room.
 * Explode pushes and stuns nearby ninjas and then ends in Deactivate, so both outcomes share one
 * recovery routine that turns the box collider off and later on again.
 */
#include "game/level_objects/Bomb.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "game/character/Ninja.h"
#include "game/character/Weapon.h"
#include "game/rooms/NetworkVocabulary.h"
#include "platform/multiplayer/MultiplayerService.h"
#include "platform/multiplayer/NetworkView.h"

namespace game {

namespace {
constexpr std::string_view DEACTIVATION_ROUTINE = "BombDeactivation";
constexpr engine::Color SPENT_COLOR{0.5f, 0.5f, 0.5f, 0.5f};
constexpr engine::Color READY_COLOR{1.0f, 1.0f, 1.0f, 1.0f};
}  // namespace

void Bomb::Awake() {
  Trap::Awake();
  // These names must match the ones given to SendToAll, because a call sent through the room finds
  // its method by name.
  RegisterRpc(std::string(NetworkVocabulary::EXPLODE), &Bomb::Explode);
  RegisterRpc(std::string(NetworkVocabulary::DEACTIVATE), &Bomb::Deactivate);
}

void Bomb::SendToAll(std::string_view method, void (Bomb::*local)()) {
  if (!Network().InRoom()) {
    (this->*local)();  // outside rooms this copy is the only one
    return;
  }
  // In a room without a network view nothing runs, not even the local method.
  if (platform::multiplayer::NetworkView* view = networkView()) {
    view->RPC(method, platform::multiplayer::RpcTarget::All);
  }
}

void Bomb::OnTriggerEnter2D(engine::Collider2D& other) {
  const bool ninja = other.GetComponent<Ninja>() != nullptr;
  // Recorded before the active check, so a ninja that walks in while the bomb is off can still set
  // it off through OnTriggerStay2D.
  if (ninja) isNinjaIn = true;
  if (!IsActive()) return;
  // The weapon is tested first, so an object carrying both components would switch the bomb off
  // without a blast.
  if (Weapon* weapon = other.GetComponent<Weapon>()) {
    weapon->DestroySelf();
    SendToAll(NetworkVocabulary::DEACTIVATE, &Bomb::Deactivate);
  } else if (ninja) {
    SendToAll(NetworkVocabulary::EXPLODE, &Bomb::Explode);
  }
}

void Bomb::OnTriggerStay2D(engine::Collider2D& /*other*/) {
  if (IsActive() && isNinjaIn) SendToAll(NetworkVocabulary::EXPLODE, &Bomb::Explode);
}

void Bomb::OnTriggerExit2D(engine::Collider2D& other) {
  if (other.GetComponent<Ninja>() != nullptr) isNinjaIn = false;
}

void Bomb::Explode() {
  // Checked again because the call may arrive through the room after the bomb has changed state.
  if (!IsActive()) return;
  if (auto* effect = GetComponentInChildren<engine::ParticleSystem>(true)) effect->Play();
  const engine::Vec2 center = transform().Position().XY();
  // One push per ninja, however many of its colliders the blast finds.
  std::vector<Ninja*> blasted;
  for (engine::Collider2D* collider : engine::PhysicsWorld::Of(GetEngine()).OverlapCircleAll(center, BLAST_RADIUS)) {
    Ninja* ninja = collider->GetComponent<Ninja>();
    if (ninja == nullptr || std::find(blasted.begin(), blasted.end(), ninja) != blasted.end()) continue;
    blasted.push_back(ninja);
    const engine::Vec2 away = ninja->transform().Position().XY() - center;
    const float length = away.Length();
    // Dividing by the length makes the push equally strong at any distance: an offset of (0.3,
    // 0.4) has length 0.5 and gives (0.6, 0.8), an impulse of (18, 24). A ninja exactly at the
    // centre has no direction, so it is pushed straight up.
    const engine::Vec2 direction = length > 0.0f ? away / length : engine::Vec2{0.0f, 1.0f};
    if (engine::Rigidbody2D* body = ninja->Body()) {
      body->AddForce(direction * BLAST_IMPULSE, engine::ForceMode2D::Impulse);
    }
    ninja->Stun(STUN_TIME);
  }
  // A direct call suffices, since Explode itself already runs on the clients that received it.
  Deactivate();
}

void Bomb::Deactivate() {
  // A countdown still running would switch the bomb on too early. Deactivated again after 3
  // seconds, it stays off until second 8, not second 5.
  StopRoutine(DEACTIVATION_ROUTINE);
  StartRoutine(std::string(DEACTIVATION_ROUTINE), Deactivation());
}

engine::Routine Bomb::Deactivation() {
  auto* box = GetComponent<engine::BoxCollider2D>();
  if (box != nullptr) box->SetEnabled(false);
  if (spriteRenderer) spriteRenderer->color = SPENT_COLOR;
  co_await engine::WaitForSeconds{OFF_TIME};
  if (spriteRenderer) spriteRenderer->color = READY_COLOR;
  if (box != nullptr) box->SetEnabled(true);
}

void Bomb::Register(engine::ComponentRegistry& registry) {
  registry.Register<Bomb>("Bomb", [](engine::FieldList<Bomb>& fields) { fields.Add("isNinjaIn", &Bomb::isNinjaIn); });
}

}  // namespace game
