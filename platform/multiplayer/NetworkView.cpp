/*
 * Passes a networked object's calls and ownership requests on to the multiplayer service and its
 * client. Awake enters the view in the service under its id and OnDestroy takes it out again.
 * Ownership methods only send requests; owner_ is not changed here.
 */
#include "platform/multiplayer/NetworkView.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "platform/multiplayer/MultiplayerService.h"

namespace platform::multiplayer {

MultiplayerService* NetworkView::Service() const { return &MultiplayerService::Of(GetEngine()); }

// Uses FindPlayer, so an owner who has left is still returned; null means a room-owned object, no
// room or an unknown actor.
Player* NetworkView::Owner() const {
  const Room* room = Service()->CurrentRoom();
  return owner_ != 0 && room != nullptr ? room->FindPlayer(owner_) : nullptr;
}

bool NetworkView::IsMine() const { return Service()->IsMine(*this); }

void NetworkView::TransferOwnership(const Player* newOwner) {
  // Actor 0 stands for the room, so a null player hands the object to it.
  TransferOwnership(newOwner != nullptr ? newOwner->ActorNumber() : 0);
}

void NetworkView::TransferOwnership(std::int32_t newOwnerActor) {
  if (!instantiated_) {
    engine::Log::Error("Multiplayer: the owner of '" + gameObject().Name() +
                       "' cannot change: it was not created through the service");
    return;
  }
  Service()->Client().SendTransferOwnership(ViewID, newOwnerActor);
}

void NetworkView::RequestOwnership() {
  // Unlike TransferOwnership, this ignores a view not created through the service without logging.
  if (instantiated_) Service()->Client().SendRequestOwnership(ViewID);
}

void NetworkView::SendRpc(std::string_view method, RpcTarget target, std::int32_t actor, ValueArray args) {
  Service()->SendRpc(*this, method, target, actor, std::move(args));
}

void NetworkView::Awake() {
  // A view whose id is still 0 at this point is not registered here.
  if (ViewID != 0) Service()->RegisterView(*this);
}

void NetworkView::OnDestroy() {
  if (auto* service = GetEngine().FindOwnedModule<MultiplayerService>()) service->UnregisterView(*this);
}

void NetworkView::Register(engine::ComponentRegistry& registry) {
  registry.Register<NetworkView>("NetworkView", [](engine::FieldList<NetworkView>& fields) {
    fields.Add("ViewID", &NetworkView::ViewID).Add("OwnershipTransfer", &NetworkView::OwnershipTransfer);
  });
}

}  // namespace platform::multiplayer
