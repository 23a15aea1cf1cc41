#pragma once

#include <cstdint>

#include "engine/core/Ref.h"
#include "game/character/HeldRope.h"
#include "platform/multiplayer/NetworkBehaviour.h"
#include "platform/multiplayer/NetworkStream.h"

namespace engine {
class Collider2D;
class ComponentRegistry;
class FixedJoint2D;
class GameObject;
class Rigidbody2D;
}  // namespace engine

namespace game {

class Ninja;

// The grabbing end of a hanging rope: a ninja touching its trigger is welded to it and swings
// with it. In a room each authored rope is replaced by one shared network object ("Rope"),
// owned by the player hanging on it; its network view sits on the rope's root (the parent of
// this end), whose RopeNetworkRelay hands remote calls and state to this component.
class Rope : public platform::multiplayer::NetworkBehaviour, public HeldRope {
 public:
  static constexpr float ROPE_COOL_TIME = 0.1f;      // seconds after a grab or release without grabbing
  static constexpr float OWNER_CHECK_DELAY = 0.3f;   // seconds an unconfirmed attachment may last
  static constexpr float CONNECTED_ANCHOR_Y = 0.1f;  // where the ninja holds on, in the ninja's units

  float ropeTimer = 0.0f;              // remaining cool-down, seconds
  bool isRequestingOwnership = false;  // an ownership change of the rope's network object is under way
  std::int32_t ownerId = 0;            // view id of the ninja owning the rope, 0 when none

  engine::Rigidbody2D* Body() const;
  engine::FixedJoint2D* Joint() const { return fixedJoint_.Get(); }
  Ninja* FixedNinja() const { return fixedNinja_.Get(); }
  // This rope is the map's own copy, to be replaced by the shared network copy in rooms.
  bool IsAuthoredCopy() const;

  // Welds `hit`'s ninja to the rope when the rope is free and the ninja holds no rope.
  void CreateJoint(engine::GameObject& hit);
  // Lets the ninja go (if any) and starts the cool-down.
  void DestroyRope() override;
  // Remote call "SetOwnerId": the ninja with that view id won the rope.
  void SetOwnerId(int viewId);
  // The state stream, through the root's relay: position and velocity of this end.
  void SerializeState(platform::multiplayer::NetworkStream& stream, const platform::multiplayer::MessageInfo& info);

  void Awake() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;
  void OnOwnershipRequest(platform::multiplayer::NetworkView& view, platform::multiplayer::Player& requester) override;
  void OnOwnershipTransfered(platform::multiplayer::NetworkView& view,
                             platform::multiplayer::Player* previous) override;

  static void Register(engine::ComponentRegistry& registry);

 private:
  engine::Routine CheckOwnerLater(int grab);

  engine::Ref<engine::Rigidbody2D> body_;
  engine::Ref<engine::FixedJoint2D> fixedJoint_;
  engine::Ref<Ninja> fixedNinja_;
  bool checkPending_ = false;
  int grabSerial_ = 0;  // counts grabs, so a late check knows whether it is still about the same one
};

// On the root of a networked rope, next to its network view: the service only delivers remote
// calls and state to the view's own object, so this passes "SetOwnerId" and the state stream
// on to the Rope at the grabbing end.
class RopeNetworkRelay : public platform::multiplayer::NetworkBehaviour, public platform::multiplayer::StreamObserver {
 public:
  Rope* Target() const;

  void Awake() override;
  void OnSerializeView(platform::multiplayer::NetworkStream& stream,
                       const platform::multiplayer::MessageInfo& info) override;

  static void Register(engine::ComponentRegistry& registry);

 private:
  void SetOwnerId(int viewId);
};

}  // namespace game
