#pragma once

#include <string>
#include <string_view>

#include "engine/base/Vector.h"
#include "engine/core/Ref.h"
#include "platform/multiplayer/NetworkBehaviour.h"
#include "platform/multiplayer/NetworkStream.h"

namespace engine {
class BoxCollider2D;
class Collider2D;
class ComponentRegistry;
class GameObject;
class Rigidbody2D;
class SpriteRenderer;
}  // namespace engine

namespace game {

class WeaponPool;

// A thrown weapon (kunai and the like). It flies straight, sticks in walls as a short-lived
// foothold, rides along with moving walls, and goes at once on anything else. In rooms it is
// a network object; in single-player it comes from a WeaponPool.
class Weapon : public platform::multiplayer::NetworkBehaviour, public platform::multiplayer::StreamObserver {
 public:
  static constexpr float Velocity = 8.0f;              // flight speed, units per second
  static constexpr float STUCK_LIFETIME = 3.0f;        // seconds a stuck weapon stays
  static constexpr float NETWORK_REMOVE_DELAY = 0.1f;  // seconds between hiding and removing for everyone

  engine::Ref<engine::GameObject> SlidingZone;  // child trigger, inactive while flying
  std::string Owner;                            // thrower's nickname, empty in single-player
  float Direction = 1.0f;                       // -1 left, 1 right
  engine::Ref<WeaponPool> Pool;                 // single-player only
  engine::Vec2 networkPosition;                 // last position received from the owner

  engine::Rigidbody2D* Body() const;
  engine::BoxCollider2D* Collider() const;
  bool IsFlying() const;  // body dynamic
  // Team of the weapon's network owner, as for the name tag; PlayerHelper::NO_TEAM outside rooms.
  int Team() const;

  void DestroySelf();
  void InitWithPool(WeaponPool& pool, engine::Vec2 position, float direction, std::string_view sprite,
                    std::string owner);

  void Awake() override;
  void OnNetworkInstantiate(const platform::multiplayer::MessageInfo& info) override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;
  void OnSerializeView(platform::multiplayer::NetworkStream& stream,
                       const platform::multiplayer::MessageInfo& info) override;

  static void Register(engine::ComponentRegistry& registry);

 private:
  void Init();
  void Stick();
  void StickToMovingWall(engine::Rigidbody2D& wallBody);
  void StartRemovalTimer();
  void SetSprite(std::string_view sprite);
  engine::Routine Shot(float direction);
  engine::Routine RemoveAfter(float seconds);
  engine::Routine RemoveFromRoom();
  engine::Routine FollowWall(engine::Ref<engine::Rigidbody2D> wall);

  engine::Ref<engine::Rigidbody2D> body_;
  engine::Ref<engine::BoxCollider2D> collider_;
  engine::Ref<engine::SpriteRenderer> spriteRenderer_;
  bool removing_ = false;    // the owner's delayed network removal is under way
  engine::Vec3 wallOffset_;  // local position in the moving wall it is stuck in
};

}  // namespace game
