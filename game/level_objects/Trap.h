#pragma once

#include "engine/core/Ref.h"
#include "platform/multiplayer/NetworkBehaviour.h"

namespace engine {
class SpriteRenderer;
}

namespace game {

// Base of the stage traps. A trap acts only while its sprite is fully opaque: the placing
// preview draws it at alpha 0.7 and a spent trap at 0.5, so alpha is its only activity state.
// A copy created through the multiplayer service applies the instantiation data
// [x-scale sign (float), energy (byte or null), quest id (byte or null)]: the facing, the
// energy of its Destroyable and a Quest step. A null quest id ends the data.
// A subclass that overrides Awake or OnNetworkInstantiate calls the base first.
class Trap : public platform::multiplayer::NetworkBehaviour {
 public:
  engine::Ref<engine::SpriteRenderer> spriteRenderer;

  bool IsActive() const;

  void Awake() override;
  void OnNetworkInstantiate(const platform::multiplayer::MessageInfo& info) override;

 protected:
  void FetchSpriteRenderer();
  float Alpha() const;  // 0 without a sprite renderer
  // This client controls `object`: outside rooms always; in a room when it has no network
  // view (a local object) or its view is this client's.
  bool IsMineHere(const engine::Component& object) const;
};

}  // namespace game
