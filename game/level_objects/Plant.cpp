/*
 * Carries a plant from contact to removal. Collisions and weapon triggers lead to Kill, which runs
 * Dead directly outside a room or sends it to all clients inside one. Dead strips the colliders
 * and starts FadeOut, whose end calls or sends GenerateGas. That step makes the gas and hands the
 * plant to its Destroyable. Two flags keep repeated calls from running either stage twice.
 */
#include "game/level_objects/Plant.h"

#include "engine/base/Log.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/SpriteRenderer.h"
#include "game/character/Ninja.h"
#include "game/character/Weapon.h"
#include "game/level_objects/Destroyable.h"
#include "game/level_objects/FailedObserver.h"
#include "game/level_objects/ReInstantiatable.h"
#include "game/rooms/NetworkVocabulary.h"
#include "platform/multiplayer/MultiplayerService.h"
#include "platform/multiplayer/NetworkView.h"

namespace game {

using platform::multiplayer::RpcTarget;

void Plant::Awake() {
  Trap::Awake();
  RegisterRpc(std::string(NetworkVocabulary::DEAD), &Plant::Dead);
  RegisterRpc(std::string(NetworkVocabulary::GENERATE_GAS), &Plant::GenerateGas);
}

void Plant::Start() { ReInstantiateIfMarked(*this, "Plant"); }

void Plant::OnCollisionEnter2D(const engine::Collision2D& collision) {
  if (collision.gameObject == nullptr || collision.otherCollider == nullptr) return;
  Ninja* ninja = collision.gameObject->GetComponent<Ninja>();
  if (ninja == nullptr) return;
  // The otherCollider is the plant's side of the contact, while collision.gameObject is the
  // ninja's.
  if (collision.otherCollider->gameObject().Name() == HEAD) {
    Kill(IsMineHere(*ninja));
  } else {
    FailedObserver::GameFailed(ninja);
  }
}

void Plant::OnTriggerEnter2D(engine::Collider2D& other) {
  if (Weapon* weapon = other.GetComponent<Weapon>()) Kill(IsMineHere(*weapon));
}

void Plant::Kill(bool mine) {
  // In a room a contact can be seen by several clients, so only the one owning the killer sends
  // the call; the others wait for it to arrive.
  if (!Network().InRoom()) {
    Dead();
  } else if (mine) {
    if (platform::multiplayer::NetworkView* view = networkView()) view->RPC(NetworkVocabulary::DEAD, RpcTarget::All);
  }
}

void Plant::Dead() {
  if (dead_) return;  // two killers at once still kill it once
  dead_ = true;
  // The colliders go before the fade starts, so a dying plant does not go on failing ninjas while
  // it is still visible.
  for (engine::Collider2D* collider : gameObject().GetComponentsInChildren<engine::Collider2D>(true)) {
    engine::Destroy(collider);
  }
  StartRoutine(FadeOut());
}

engine::Routine Plant::FadeOut() {
  // Alpha drops by the elapsed seconds, so a fully opaque plant takes about one second. Without a
  // renderer the loop is skipped and the gas follows at once.
  while (spriteRenderer && spriteRenderer->color.a > 0.0f) {
    spriteRenderer->color.a -= engine::Time::DeltaTime();
    co_await engine::NextFrame{};
  }
  if (!Network().InRoom()) {
    GenerateGas();
  } else if (platform::multiplayer::NetworkView* view = networkView()) {
    view->RPC(NetworkVocabulary::GENERATE_GAS, RpcTarget::All);
  }
}

void Plant::GenerateGas() {
  if (gasGenerated_) return;  // every client's fade sends it; one gas per plant
  gasGenerated_ = true;
  platform::multiplayer::MultiplayerService& network = Network();
  const engine::Vec3 position = transform().Position();
  if (!network.InRoom()) {
    if (GetEngine().Instantiate(gas, position) == nullptr) {
      engine::Log::Error("Plant '" + gameObject().Name() + "': cannot create the gas '" + gas + "'");
    }
  } else if (network.IsMasterClient()) {
    network.InstantiateRoomObject(gas, position);
  }
  if (Destroyable* destroyable = GetComponent<Destroyable>()) {
    // There is no achiever to name, so an empty one is passed.
    destroyable->Attacked(std::nullopt);
  } else {
    engine::Log::Error("Plant '" + gameObject().Name() + "': no Destroyable; the dead plant stays");
  }
}

void Plant::Register(engine::ComponentRegistry& registry) {
  registry.Register<Plant>("Plant", [](engine::FieldList<Plant>& fields) { fields.Add("gas", &Plant::gas); });
}

}  // namespace game
