#pragma once

#include <string>
#include <string_view>

#include "engine/base/Vector.h"
#include "engine/core/Ref.h"
#include "engine/core/RoutineScheduler.h"
#include "platform/multiplayer/NetworkBehaviour.h"
#include "platform/multiplayer/NetworkStream.h"

namespace engine {
class Animator;
class BoxCollider2D;
class ComponentRegistry;
class GameObject;
class Rigidbody2D;
class SpriteRenderer;
}  // namespace engine

namespace game {

class GameController;
class HeldRope;
class MultiPlayer;
class WeaponPool;

// The player character: a physics body with a box collider, a sprite and an animator, steered
// by the GameController assigned to `controller`. The same component serves single-player
// stages (local weapon pool, no networking) and rooms (network object; the owner simulates and
// streams its state, the other clients show a copy that follows the stream). The animator's
// parameters "IsJumping", "IsSliding", "IsRope", "IsThrow" and "VelocityX" are the state the
// rules read.
class Ninja : public platform::multiplayer::NetworkBehaviour, public platform::multiplayer::StreamObserver {
 public:
  static constexpr float JUMP_COOL_TIME = 0.4f;    // seconds after a jump before the next
  static constexpr float ROPE_COOL_TIME = 0.2f;    // seconds after a rope grab before a rope jump
  static constexpr float THROW_COOL_TIME = 0.25f;  // seconds between two throws
  static constexpr int WEAPON_MAX = 3;
  static constexpr float WEAPON_RELOAD_TIME = 2.0f;
  static constexpr float SLIDING_TIME = 0.5f;  // slide length outside sliding zones
  static constexpr float STUN_DELAY = 0.4f;    // stun of a weapon hit
  static constexpr float Force = 30.0f;        // continuous steering force while steering
  static constexpr float JumpForce = 12.5f;    // upward impulse of a jump
  static constexpr float SPEED_LIMIT = 3.0f;   // no steering beyond this horizontal speed
  static constexpr float SLIDE_IMPULSE = 2.0f;
  static constexpr float KNOCK_BACK = 6.0f;  // impulse of a weapon hit
  static constexpr float ROPE_JUMP_FACTOR = 0.9f;
  static constexpr float STILL_SPEED = 0.02f;  // vertical speed counted as standing
  static constexpr float CHAT_TIME = 2.0f;     // seconds the chat bubble shows

  // Template fields.
  float THROW_OFFSET_X = 0.1f;
  float InterSpeed = 3.0f;                // smoothing rate of remote copies, per second
  float ExtraSpeed = 2.0f;                // extrapolation factor of remote copies
  float TeleportThreshold = 1.5f;         // distance above which a remote copy snaps
  std::string chattingPath = "Chatting";  // child shown as the chat bubble

  engine::Ref<GameController> controller;  // assigned by the scene manager; null for remote copies
  engine::Ref<engine::GameObject> chatting;
  std::string weaponSprite;  // sprite given to pooled weapons
  std::string PlayerName;
  int CurrentWeapon = WEAPON_MAX;
  bool isInfiniteWeapon = false;
  float StunTimer = 0.0f;
  float WeaponReloadTimer = 0.0f;
  float jumpTimer = 0.0f;
  float slideTimer = 0.0f;
  float throwTimer = 0.0f;
  bool isOnLog = false;
  bool isInSlidingZone = false;
  engine::Vec2 standSize;
  engine::Vec2 slideSize;
  engine::Vec2 networkPosition;
  HeldRope* rope = nullptr;  // the rope calls ReleasedByRope before it goes away

  bool IsInvincibility() const { return invincible_; }
  bool IsStunned() const { return StunTimer > 0.0f; }
  bool IsJumping() const;
  bool IsSliding() const;
  bool IsRope() const;
  bool FacingLeft() const;
  bool InRoom() const;
  bool IsOwnCopy() const;  // outside rooms, or this client controls the network object

  engine::Rigidbody2D* Body() const;
  engine::BoxCollider2D* Box() const;
  engine::Animator* GetAnimator() const;
  engine::SpriteRenderer* Renderer() const;
  MultiPlayer* NameTag() const;
  WeaponPool* Pool() const;

  void Respawn(engine::Vec3 position);
  void Teleport(engine::Vec2 screenPosition);
  void Stun(float duration);
  void Attacked(float direction);
  void SetInvincibility();
  void ChangeSkin(std::string skin);
  void UpdateAnimator(std::string_view skin);
  void DestroyRope();
  void TryDestroyRope();
  void GetOnRope(HeldRope& heldRope);
  void ReleasedByRope();  // the rope let go on its own: forget it (flags stay)

  // The physics-side steps, in the order FixedUpdate runs them.
  void UpdateGrounded();
  void UpdateJumpTimer();
  void UpdateSlideTimer();
  void UpdateWeaponTimer();  // the throw cool-down
  void ReloadWeapon();
  void Move(float direction);
  void Jump();
  void SetJump(float force);
  void Slide();
  void ThrowWeapon();
  void PlaySound(std::string_view name);

  void Awake() override;
  void OnDestroy() override;
  void FixedUpdate() override;
  void Update() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;
  void OnTriggerStay2D(engine::Collider2D& other) override;
  void OnTriggerExit2D(engine::Collider2D& other) override;
  void OnCollisionEnter2D(const engine::Collision2D& collision) override;
  void OnCollisionExit2D(const engine::Collision2D& collision) override;
  void OnNetworkInstantiate(const platform::multiplayer::MessageInfo& info) override;
  void OnSerializeView(platform::multiplayer::NetworkStream& stream,
                       const platform::multiplayer::MessageInfo& info) override;
  void OnEvent(const platform::multiplayer::EventData& event) override;

  static void Register(engine::ComponentRegistry& registry);

 protected:
  // Takes the body, collider (and its standing and sliding sizes), sprite renderer, animator
  // and pool of the object.
  void TakeComponents();
  void SetFlag(std::string_view name, bool value);
  // Fires "IsThrow" (synchronised to remote copies in rooms).
  void FireThrowTrigger();
  bool JumpHeld() const;
  // The held rope, or null when there is none or it has been destroyed.
  HeldRope* HeldRopeOrNull() const;

 private:
  engine::Routine InvincibilityRoutine();
  engine::Routine ChatRoutine();
  void SetSlideCollider(bool sliding);
  // Registers the parameters that travel to remote copies (rooms only).
  void SynchronizeAnimation();
  void SmoothRemoteCopy(float deltaTime);
  static bool IsSlidingZone(const engine::Collider2D& collider);

  engine::Ref<engine::Rigidbody2D> body_;
  engine::Ref<engine::BoxCollider2D> box_;
  engine::Ref<engine::SpriteRenderer> renderer_;
  engine::Ref<engine::Animator> animator_;
  engine::Ref<WeaponPool> weaponPool_;
  engine::Ref<MultiPlayer> multiPlayer_;
  engine::Ref<engine::Component> ropeLife_;  // the rope as a component, when it is one
  bool ropeIsComponent_ = false;
  bool invincible_ = false;
};

}  // namespace game
