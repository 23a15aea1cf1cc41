#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "platform/multiplayer/MultiplayerClient.h"
#include "platform/multiplayer/ValueConversion.h"

namespace engine {
class ComponentRegistry;
}

namespace platform::multiplayer {

class MultiplayerService;

// Makes an object networked: its view id names it in the room, its owner controls it, and
// remote calls, state updates and ownership changes travel through it.
//
// Objects created through the service (Instantiate) get their id, owner and instantiation data
// from it. A scene's own views carry a fixed id in the scene data (1 to VIEW_ID_BLOCK - 1) and
// belong to the room; a view with id 0 is not networked.
class NetworkView : public engine::Component {
 public:
  int ViewID = 0;             // data field for scene views; set by the service for created objects
  int OwnershipTransfer = 0;  // protocol::OwnershipMode: 0 fixed, 1 takeover, 2 request

  // Owner: 0 for the room (the master client controls it).
  std::int32_t OwnerActorNr() const { return owner_; }
  std::int32_t CreatorActorNr() const { return creator_; }
  Player* Owner() const;
  // This client controls the object: it owns it, or it is the room's and this client is the
  // master client. Outside a room every view is this client's.
  bool IsMine() const;
  bool IsRoomView() const { return owner_ == 0; }
  bool IsSceneView() const { return ViewID > 0 && ViewID < protocol::VIEW_ID_BLOCK; }
  bool IsInstantiated() const { return instantiated_; }
  const ValueArray& InstantiationData() const { return data_; }
  std::uint8_t Group() const { return group_; }
  const std::string& PrefabName() const { return prefab_; }

  // Remote calls on this view's object (every NetworkBehaviour on it that registered `method`).
  template <class... A>
  void RPC(std::string_view method, RpcTarget target, A&&... args) {
    SendRpc(method, target, 0, ValueArray{ToValue(std::forward<A>(args))...});
  }
  template <class... A>
  void RPC(std::string_view method, const Player& target, A&&... args) {
    SendRpc(method, RpcTarget::Player, target.ActorNumber(), ValueArray{ToValue(std::forward<A>(args))...});
  }

  // Hands the object to a member (null: to the room); everyone hears of it when the server
  // announces the change. The server accepts it from the owner, the master client, anyone for
  // a room-owned object, and anyone taking it for itself when OwnershipTransfer is takeover.
  void TransferOwnership(const Player* newOwner);
  void TransferOwnership(std::int32_t newOwnerActor);
  // Asks the controller to hand the object over (its OnOwnershipRequest callback decides).
  void RequestOwnership();

  void Awake() override;
  void OnDestroy() override;

  static void Register(engine::ComponentRegistry& registry);

 private:
  friend class MultiplayerService;

  void SendRpc(std::string_view method, RpcTarget target, std::int32_t actor, ValueArray args);
  MultiplayerService* Service() const;

  std::int32_t owner_ = 0;
  std::int32_t creator_ = 0;
  bool instantiated_ = false;
  bool roomObject_ = false;
  std::uint8_t group_ = 0;
  ValueArray data_;
  std::string prefab_;
  bool registered_ = false;
};

}  // namespace platform::multiplayer
