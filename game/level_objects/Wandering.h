#pragma once

#include <string>

#include "engine/base/Vector.h"
#include "engine/core/Ref.h"
#include "platform/multiplayer/NetworkBehaviour.h"
#include "platform/multiplayer/NetworkStream.h"

namespace engine {
class ComponentRegistry;
class ParticleSystem;
class Rigidbody2D;
}  // namespace engine

namespace game {

// A creature that patrols between two x positions on a kinematic body. Outside rooms every
// copy walks on its own. In a room one networked copy exists: the master client replaces the
// scene's copy with a room object made from the template `Name` (instantiation data [Vec3
// scale, Vec2 LeftEnd, Vec2 RightEnd, Vec2 Velocity, bool flipX]); its controller walks it and
// streams [position, Velocity], the other clients draw their copy towards the extrapolated
// position. When the master client changes, the new one takes the object over.
class Wandering : public platform::multiplayer::NetworkBehaviour, public platform::multiplayer::StreamObserver {
 public:
  static constexpr int DATA_COUNT = 5;

  std::string Name;                   // template path of this enemy, to recreate it in a room
  engine::Vec2 LeftEnd, RightEnd;     // only x bounds the patrol
  engine::Vec2 Velocity{1.0f, 0.0f};  // patrol velocity; the x sign is the walking direction
  bool flipX = false;                 // mirror the x scale to face the walking direction
  float InterSpeed = 2.0f;            // units per second a remote copy closes in at
  engine::Ref<engine::Rigidbody2D> body;
  engine::Ref<engine::ParticleSystem> particle;  // among its children; may be absent
  engine::Vec2 networkPosition;                  // extrapolated position of the controlling copy

  // Face and walk right / left. Turning flips the particles' emission horizontally when there
  // are particles, and the x scale when flipX is set.
  virtual void GoToRight();
  virtual void GoToLeft();
  bool ParticleFlipped() const { return particleFlipped_; }
  // This copy walks the patrol (outside rooms, without a network view, or when it is this
  // client's); otherwise it follows the stream.
  bool DrivesPatrol() const;

  void Awake() override;
  void Start() override;
  void FixedUpdate() override;
  void OnNetworkInstantiate(const platform::multiplayer::MessageInfo& info) override;
  void OnSerializeView(platform::multiplayer::NetworkStream& stream,
                       const platform::multiplayer::MessageInfo& info) override;
  void OnMasterClientSwitched(platform::multiplayer::Player& newMaster) override;

  static void Register(engine::ComponentRegistry& registry);

 private:
  void FetchParts();
  void FlipParticles(bool flipped);
  bool ApplyInstantiationData();
  void ReplaceWithNetworkCopy();

  engine::Vec2 particleDirection_{0.0f, 1.0f};  // the particles' direction as the template gives it
  bool particleFlipped_ = false;
};

}  // namespace game
