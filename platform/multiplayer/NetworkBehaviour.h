#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "platform/multiplayer/MultiplayerCallbacks.h"
#include "platform/multiplayer/RpcBinding.h"

namespace platform::multiplayer {

class MultiplayerService;
class NetworkView;

// Base of game components that take part in rooms: it reaches the object's network view,
// receives the service's callbacks while enabled, and holds the remote methods the component
// registers by name. A subclass that overrides OnEnable or OnDisable calls these first.
class NetworkBehaviour : public engine::Component, public MultiplayerCallbacks {
 public:
  // The view on this object or its nearest parent; null when there is none.
  NetworkView* networkView() const;
  MultiplayerService& Network() const;

  void OnEnable() override;
  void OnDisable() override;

  // After the object was created through the service, once the whole tree exists (Awake
  // has run): the creator and the time of creation.
  virtual void OnNetworkInstantiate(const MessageInfo&) {}

  // Runs a registered remote method. False (logged) when this component has no method of that
  // name; `error` says why the arguments do not fit.
  bool HasRpc(std::string_view method) const;
  bool InvokeRpc(std::string_view method, const ValueArray& args, const MessageInfo& info, std::string& error);

 protected:
  // Registers a member function as the remote method `name` (see BindRpc for the parameter
  // types), usually in Awake.
  template <class C, class... P>
  void RegisterRpc(std::string name, void (C::*method)(P...)) {
    rpcs_.push_back({std::move(name), BindRpc(static_cast<C*>(this), method)});
  }

 private:
  struct Entry {
    std::string name;
    RpcHandler handler;
  };
  std::vector<Entry> rpcs_;
  bool registered_ = false;
};

}  // namespace platform::multiplayer
