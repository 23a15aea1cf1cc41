/*
 * Counts hits down and turns the last one into a removal. Attacked spends energy, completes the
 * quest, and then either calls DestroySelf directly or sends it as an RPC; in a room DestroySelf
 * starts the delayed RemoveFromRoom. Awake has to run first, since it fixes the full energy the
 * bar is measured against and registers the RPC.
 */
#include "game/level_objects/Destroyable.h"

#include <string>

#include "engine/base/Log.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/CircleBar.h"
#include "game/level_objects/Quest.h"
#include "game/rooms/NetworkVocabulary.h"
#include "platform/multiplayer/MultiplayerService.h"
#include "platform/multiplayer/NetworkView.h"

namespace game {

using platform::multiplayer::NetworkView;
using platform::multiplayer::RpcTarget;

void Destroyable::Awake() {
  if (Energy < 1 || Energy > MAX_ENERGY) {
    engine::Log::Error("Destroyable on '" + gameObject().Name() + "': field 'Energy' must be 1 to " +
                       std::to_string(MAX_ENERGY) + ", got " + std::to_string(Energy) + "; it takes 1");
    Energy = 1;
  }
  // Taken after the correction above, so an Energy of 300 or 0 in data gives a full energy of 1
  // and the bar never divides by 0.
  maxEnergy_ = Energy;
  RegisterRpc(std::string(NetworkVocabulary::DESTROY_SELF), &Destroyable::DestroySelf);
}

void Destroyable::SetEnergy(std::uint8_t energy) {
  Energy = energy;
  UpdateEnergyBar();
}

void Destroyable::UpdateEnergyBar() {
  EnergyBar* bar = GetComponentInChildren<EnergyBar>(true);
  // Both sides are cast because integer division would drop the fraction: 3 of 4 gives 0.75, not
  // 0.
  if (bar != nullptr && maxEnergy_ > 0) bar->UpdateEnergy(static_cast<float>(Energy) / static_cast<float>(maxEnergy_));
}

void Destroyable::Attacked(const Achiever& attacker) {
  if (Energy <= 0) return;
  --Energy;
  UpdateEnergyBar();
  if (Energy != 0) return;
  // The quest is completed before any removal starts, while the object and its components are
  // still in place.
  if (Quest* quest = GetComponent<Quest>()) quest->Completed(attacker);

  NetworkView* view = networkView();
  // Without a room or a view with an id, no RPC is sent. In a room this direct call still goes
  // through the delay in RemoveFromRoom.
  if (!Network().InRoom() || view == nullptr || view->ViewID == 0) {
    DestroySelf();
    return;
  }
  // Hidden before the call is sent, so the object vanishes here without waiting for the RPC.
  // DestroySelf hides it again, which only sets the same flags.
  Hide();
  view->RPC(NetworkVocabulary::DESTROY_SELF, RpcTarget::All);
}

// Switches off sprites and colliders only; the object itself stays, as its routine still has to
// carry out the removal.
void Destroyable::Hide() {
  for (engine::SpriteRenderer* renderer : gameObject().GetComponentsInChildren<engine::SpriteRenderer>(true)) {
    renderer->SetEnabled(false);
  }
  for (engine::Collider2D* collider : gameObject().GetComponentsInChildren<engine::Collider2D>(true)) {
    collider->SetEnabled(false);
  }
}

void Destroyable::DestroySelf() {
  if (!Network().InRoom()) {
    engine::Destroy(&gameObject());
    return;
  }
  // Every client that saw the last hit sends the call: the removal starts once.
  if (removing_) return;
  removing_ = true;
  Hide();
  StartRoutine(RemoveFromRoom());
}

engine::Routine Destroyable::RemoveFromRoom() {
  co_await engine::WaitForSeconds{ROOM_REMOVE_DELAY};
  // The view, its ownership and the master client are read after the wait, so the choice rests on
  // the state at removal time, not at the hit.
  NetworkView* view = networkView();
  if (view == nullptr) {
    engine::Destroy(&gameObject());
    co_return;
  }
  platform::multiplayer::MultiplayerService& network = Network();
  // Tested before the general room case; otherwise a client that is not the master would only
  // deactivate an object without an id.
  if (view->IsRoomView() && view->ViewID == 0) {
    engine::Destroy(&gameObject());
  } else if (view->IsRoomView()) {
    // A room's object: the master client removes it for everyone (a scene object, which the
    // service did not create, goes locally on each client); the others hide their copy.
    if (!network.IsMasterClient()) {
      gameObject().SetActive(false);
    } else if (view->IsInstantiated()) {
      network.Destroy(*view);
    } else {
      engine::Destroy(&gameObject());
    }
  } else if (view->IsMine()) {
    network.Destroy(*view);
  }
  // Another member's object: its owner's removal reaches this client.
}

void Destroyable::Register(engine::ComponentRegistry& registry) {
  registry.Register<Destroyable>(
      "Destroyable", [](engine::FieldList<Destroyable>& fields) { fields.Add("Energy", &Destroyable::Energy); });
}

}  // namespace game
