/*
 * Connects a component to the multiplayer service and dispatches remote calls by name. OnEnable
 * and OnDisable add and remove it as a callback target, while InvokeRpc searches the table filled
 * by RegisterRpc.
 */
#include "platform/multiplayer/NetworkBehaviour.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "platform/multiplayer/MultiplayerService.h"
#include "platform/multiplayer/NetworkView.h"

namespace platform::multiplayer {

NetworkView* NetworkBehaviour::networkView() const { return GetComponentInParent<NetworkView>(); }

MultiplayerService& NetworkBehaviour::Network() const { return MultiplayerService::Of(GetEngine()); }

void NetworkBehaviour::OnEnable() {
  Network().AddCallbackTarget(this);
  registered_ = true;
}

void NetworkBehaviour::OnDisable() {
  if (!registered_) return;
  registered_ = false;
  // The service is looked up again and may be null here, in which case there is nothing to leave.
  if (auto* service = GetEngine().FindOwnedModule<MultiplayerService>()) service->RemoveCallbackTarget(this);
}

bool NetworkBehaviour::HasRpc(std::string_view method) const {
  for (const Entry& entry : rpcs_) {
    if (entry.name == method) return true;
  }
  return false;
}

bool NetworkBehaviour::InvokeRpc(std::string_view method, const ValueArray& args, const MessageInfo& info,
                                 std::string& error) {
  // The first entry with the name wins, so a second registration of that name is not reached.
  for (const Entry& entry : rpcs_) {
    if (entry.name != method) continue;
    const engine::Ref<engine::Component> self(this);
    const RpcHandler handler = entry.handler;  // the method may register more and move the table
    // If the component is gone after the call, the result is true whatever the handler returned.
    return handler(args, info, error) || !self;
  }
  error = "no method named '" + std::string(method) + "'";
  return false;
}

}  // namespace platform::multiplayer
