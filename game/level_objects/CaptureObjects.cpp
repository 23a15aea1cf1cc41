/*
 * Trigger entries and solid collisions both end in one routine that removes the other object. It
 * chooses between the engine and the multiplayer service by asking, at the moment of contact,
 * whether this client is in a room.
 */
#include "game/level_objects/CaptureObjects.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "platform/multiplayer/MultiplayerService.h"
#include "platform/multiplayer/NetworkView.h"

namespace game {

using platform::multiplayer::MultiplayerService;
using platform::multiplayer::NetworkView;

void CaptureObjects::OnTriggerEnter2D(engine::Collider2D& other) { Capture(other.gameObject()); }

void CaptureObjects::OnCollisionEnter2D(const engine::Collision2D& collision) { Capture(*collision.gameObject); }

void CaptureObjects::Capture(engine::GameObject& other) {
  // An object may touch the sink again while its destruction is pending; it is not destroyed
  // twice.
  if (other.IsDestroying()) return;
  MultiplayerService& service = MultiplayerService::Of(GetEngine());
  if (!service.InRoom()) {
    GetEngine().Destroy(&other);
    return;
  }
  NetworkView* view = other.GetComponent<NetworkView>();
  // A view the service did not instantiate is left alone, even when this client owns it.
  if (view == nullptr || !view->IsInstantiated() || !view->IsMine()) return;
  service.Destroy(*view);
}

void CaptureObjects::Register(engine::ComponentRegistry& registry) {
  registry.Register<CaptureObjects>("CaptureObjects");
}

}  // namespace game
