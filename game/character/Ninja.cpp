/*
 * Runs a ninja in fixed steps: cool-downs and the ground test come first, then the controller's
 * input becomes forces on the body. The movement state sits in the animator's boolean flags, which
 * the step methods both write and test, so a flag set by one decides what the next may do. Awake
 * must take the component references before the rest works; most uses test them for null. In rooms
 * the owner's copy streams facing, position and velocity, and the other copies ease towards the
 * streamed position in Update. Hits, ropes and skins arrive through trigger callbacks and remote
 * calls, and these share DestroyRope as the one way to drop a rope and clear its flag.
 */
#include "game/character/Ninja.h"

#include <cmath>
#include <utility>

#include "engine/animation/Animator.h"
#include "engine/base/Log.h"
#include "engine/core/Camera.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/character/GameController.h"
#include "game/character/HeldRope.h"
#include "game/character/MultiPlayer.h"
#include "game/character/NinjaAnimation.h"
#include "game/character/Weapon.h"
#include "game/character/WeaponPool.h"
#include "game/core/Constants.h"
#include "game/core/GameLayers.h"
#include "game/core/Managers.h"
#include "game/rooms/NetEvent.h"
#include "game/rooms/NetworkVocabulary.h"
#include "platform/localization/Localization.h"
#include "platform/multiplayer/MultiplayerService.h"
#include "platform/multiplayer/NetworkView.h"

namespace game {

namespace {

namespace mp = platform::multiplayer;

constexpr std::string_view KUNAI_SPRITE = "Sprites/Kunai";
constexpr std::string_view STUN_TEXT = "stun_state";  // localization key
constexpr engine::Color STUN_COLOR{1.0f, 0.3f, 0.3f, 1.0f};
constexpr float SLIDE_WIDTH_FACTOR = 0.6f;   // a slide makes the box wider by 1 / 0.6 ...
constexpr float SLIDE_HEIGHT_FACTOR = 0.6f;  // ... and lower by 0.6
// Slack per axis when a box size is compared with the two stored sizes: 0.61 still matches 0.60,
// while 0.63 does not.
constexpr float SIZE_TOLERANCE = 0.02f;
constexpr float BLINK_ALPHA = 0.2f;
// Ten alpha changes 0.2 s apart make the invincible time last about 2 seconds.
constexpr int BLINK_COUNT = 10;
constexpr float BLINK_INTERVAL = 0.2f;

bool Near(engine::Vec2 a, engine::Vec2 b) {
  return std::fabs(a.x - b.x) <= SIZE_TOLERANCE && std::fabs(a.y - b.y) <= SIZE_TOLERANCE;
}

// Whether the collider belongs to something a ninja can hang on (its object or a parent).
bool IsRopeCollider(const engine::Collider2D& collider) {
  // Climbs from the collider's own object to the root, so a child segment without a HeldRope of
  // its own still counts when a parent has one.
  for (const engine::Transform* at = &collider.gameObject().transform(); at != nullptr; at = at->Parent()) {
    for (const auto& component : at->gameObject().Components()) {
      if (dynamic_cast<const HeldRope*>(component.get()) != nullptr) return true;
    }
  }
  return false;
}

}  // namespace

// With no animator these three flags read false, and SetFlag drops its writes, so the ninja then
// never counts as jumping, sliding or hanging.
bool Ninja::IsJumping() const { return animator_ && animator_->GetBool(NinjaAnimation::IS_JUMPING); }
bool Ninja::IsSliding() const { return animator_ && animator_->GetBool(NinjaAnimation::IS_SLIDING); }
bool Ninja::IsRope() const { return animator_ && animator_->GetBool(NinjaAnimation::IS_ROPE); }
bool Ninja::FacingLeft() const { return renderer_ && renderer_->flipX; }

engine::Rigidbody2D* Ninja::Body() const { return body_.Get(); }
engine::BoxCollider2D* Ninja::Box() const { return box_.Get(); }
engine::Animator* Ninja::GetAnimator() const { return animator_.Get(); }
engine::SpriteRenderer* Ninja::Renderer() const { return renderer_.Get(); }
MultiPlayer* Ninja::NameTag() const { return multiPlayer_.Get(); }
WeaponPool* Ninja::Pool() const { return weaponPool_.Get(); }

// `rope` is a raw pointer and cannot show that its target died. For a rope that is also a
// component, ropeLife_ is the liveness check; for any other rope the pointer is returned as it is,
// which relies on the rope calling ReleasedByRope in time.
HeldRope* Ninja::HeldRopeOrNull() const {
  // A rope that is also a component is only trusted while it lives.
  if (rope != nullptr && ropeIsComponent_ && !ropeLife_) return nullptr;
  return rope;
}

bool Ninja::InRoom() const { return mp::MultiplayerService::Of(GetEngine()).InRoom(); }

// A ninja in a room but without a network view counts as the own copy, so it is not smoothed
// towards a streamed position.
bool Ninja::IsOwnCopy() const {
  if (!InRoom()) return true;
  const mp::NetworkView* view = networkView();
  return view == nullptr || view->IsMine();
}

void Ninja::SetFlag(std::string_view name, bool value) {
  if (animator_) animator_->SetBool(name, value);
}

void Ninja::FireThrowTrigger() {
  if (animator_) NinjaAnimation::FireThrow(gameObject(), *animator_);
}

void Ninja::TakeComponents() {
  body_ = GetComponent<engine::Rigidbody2D>();
  box_ = GetComponent<engine::BoxCollider2D>();
  renderer_ = GetComponent<engine::SpriteRenderer>();
  animator_ = GetComponent<engine::Animator>();
  weaponPool_ = GetComponent<WeaponPool>();
  if (!body_ || !box_ || !renderer_ || !animator_) {
    engine::Log::Error("Ninja '" + gameObject().Name() +
                       "': needs a Rigidbody2D, a BoxCollider2D, a SpriteRenderer and an Animator on its object");
  }
  // The size the box has at this moment becomes the standing size, so this must run before any
  // slide resizes it. A standing box of 0.6 x 1.0 gives a sliding box of 1.0 x 0.6.
  if (box_) {
    standSize = box_->size;
    slideSize = {standSize.x / SLIDE_WIDTH_FACTOR, standSize.y * SLIDE_HEIGHT_FACTOR};
  }
  // A bubble object that is already assigned wins over the path lookup.
  if (!chatting && !chattingPath.empty()) {
    if (engine::Transform* child = transform().Find(chattingPath)) chatting = &child->gameObject();
  }
}

void Ninja::Awake() {
  TakeComponents();
  // Room throws go through network instantiation, so the local pool is removed and its reference
  // cleared. Outside rooms the pool stays, and the sprite set here replaces whatever weaponSprite
  // held before.
  if (InRoom()) {
    if (weaponPool_) GetEngine().Destroy(weaponPool_.Get());
    weaponPool_ = nullptr;
    multiPlayer_ = GetComponent<MultiPlayer>();
  } else {
    weaponSprite = std::string(KUNAI_SPRITE);
  }
  // These names are what RPC calls refer to, as Respawn and TryDestroyRope do with DESTROY_ROPE;
  // the three handlers are the same methods that local code calls.
  RegisterRpc(std::string(NetworkVocabulary::DESTROY_ROPE), &Ninja::DestroyRope);
  RegisterRpc(std::string(NetworkVocabulary::SET_INVINCIBILITY), &Ninja::SetInvincibility);
  RegisterRpc(std::string(NetworkVocabulary::CHANGE_SKIN), &Ninja::ChangeSkin);
}

// Uses the local DestroyRope, not TryDestroyRope, so no remote call goes out while the object is
// being torn down.
void Ninja::OnDestroy() { DestroyRope(); }

void Ninja::OnNetworkInstantiate(const mp::MessageInfo&) {
  const mp::NetworkView* view = networkView();
  if (view == nullptr) return;
  const mp::ValueArray& data = view->InstantiationData();
  // Entry 0 is the nickname and entry 1 the skin id. A missing entry is accepted silently and
  // leaves the current value; one of the wrong type is logged and skipped, without stopping the
  // other from being read.
  if (!data.empty()) {
    if (auto name = mp::AsString(data[0])) {
      PlayerName = *name;
      if (multiPlayer_) multiPlayer_->SetName(PlayerName);
    } else {
      engine::Log::Error("Ninja: instantiation data 0 is not a nickname string");
    }
  }
  if (data.size() > 1) {
    if (auto skin = mp::AsString(data[1]))
      UpdateAnimator(*skin);
    else
      engine::Log::Error("Ninja: instantiation data 1 is not a skin id string");
  }
}

// ---- Fixed step ----

void Ninja::FixedUpdate() {
  const float dt = engine::Time::FixedDeltaTime();
  // HeldRopeOrNull returns null for a set pointer when the rope component has died, so the stale
  // pointer is dropped before later steps can use it.
  if (rope != nullptr && HeldRopeOrNull() == nullptr) ReleasedByRope();  // its rope is gone
  // The stun counts down before the controller test, so copies without a controller recover too.
  // While it lasts, cool-downs, reloading and input all stand still; the step that ends it also
  // returns, and control comes back one step later.
  if (StunTimer > 0.0f) {
    StunTimer -= dt;
    if (StunTimer <= 0.0f) SetFlag(NinjaAnimation::IS_STUNNED, false);
    return;
  }
  if (!controller) return;
  // Grounding and timers run before the input, so a landing or an expired cool-down takes effect
  // in the same step. Jump precedes Slide: when both are pressed and the jump succeeds, its flag
  // makes Slide return.
  UpdateGrounded();
  UpdateJumpTimer();
  UpdateSlideTimer();
  UpdateWeaponTimer();
  ReloadWeapon();
  Move(controller->Horizontal());
  if (controller->IsJumpPressed()) Jump();
  if (controller->IsSlidePressed()) Slide();
  if (controller->IsWeaponPressed()) ThrowWeapon();
}

void Ninja::UpdateGrounded() {
  if (!box_ || !body_) return;
  const engine::Bounds2D bounds = box_->Bounds();
  // The probe is a thin strip 0.03 to 0.05 below the box and 0.01 in from each side. Starting
  // below the box keeps it clear of the ninja's own collider, which matters because the mask
  // includes the player layer; the inset keeps a wall touched at the side from counting as ground.
  const engine::Vec2 a{bounds.max.x - 0.01f, bounds.min.y - 0.03f};
  const engine::Vec2 b{bounds.min.x + 0.01f, bounds.min.y - 0.05f};
  const std::uint32_t mask = engine::Layers::GetMask(
      {GameLayers::MOVING_WALL, GameLayers::WALL, GameLayers::DEFAULT, GameLayers::TRAP, GameLayers::PLAYER});
  engine::Collider2D* ground = engine::PhysicsWorld::Of(GetEngine()).OverlapArea(a, b, mask);
  // The speed test keeps a jump from being cancelled in its first steps, when the strip may still
  // overlap the floor but the body is rising. Ropes are excluded so that brushing one does not
  // count as landing.
  if (IsJumping() && ground != nullptr && body_->Velocity().y <= STILL_SPEED && !IsRopeCollider(*ground)) {
    SetFlag(NinjaAnimation::IS_JUMPING, false);
  }
}

void Ninja::UpdateJumpTimer() {
  if (jumpTimer > 0.0f) jumpTimer -= engine::Time::FixedDeltaTime();
}

void Ninja::UpdateWeaponTimer() {
  if (throwTimer > 0.0f) throwTimer -= engine::Time::FixedDeltaTime();
}

void Ninja::UpdateSlideTimer() {
  if (!IsSliding()) return;
  slideTimer += engine::Time::FixedDeltaTime();
  // The timer goes on counting inside a sliding zone. After 0.8 s in a zone the slide ends on the
  // first step outside it, not 0.5 s later, which keeps the low box for as long as the zone needs
  // it.
  if (slideTimer > SLIDING_TIME && !isInSlidingZone) {
    SetFlag(NinjaAnimation::IS_SLIDING, false);
    SetSlideCollider(false);
    slideTimer = 0.0f;
  }
}

void Ninja::ReloadWeapon() {
  if (!controller) return;
  // Reports the progress as a fraction, so 0.5 s of the 2 s reload gives 0.25. This comes before
  // the full check, so the display is also refreshed when nothing is being reloaded.
  controller->UpdateWeaponReloadTimer(WeaponReloadTimer / WEAPON_RELOAD_TIME);
  if (CurrentWeapon >= WEAPON_MAX) return;
  WeaponReloadTimer += engine::Time::FixedDeltaTime();
  // One weapon is added per full period and the timer starts again from zero; any excess over 2 s
  // is dropped.
  if (WeaponReloadTimer > WEAPON_RELOAD_TIME) {
    ++CurrentWeapon;
    controller->SetWeaponCount(CurrentWeapon);
    WeaponReloadTimer = 0.0f;
  }
}

void Ninja::Move(float direction) {
  if (IsStunned() || !body_) return;
  const float vx = body_->Velocity().x;
  // The limit applies only in the direction of steering. At vx = 4, steering right does nothing,
  // but steering left still brakes. A direction of 0 also returns here, so the ninja keeps its
  // last facing.
  if (!((direction > 0.0f && vx < SPEED_LIMIT) || (direction < 0.0f && vx > -SPEED_LIMIT))) return;
  if (renderer_) renderer_->flipX = direction < 0.0f;
  body_->AddForce({Force * direction, 0.0f});
}

bool Ninja::JumpHeld() const { return controller && controller->IsJumpPressed(); }

void Ninja::Jump() {
  if (isInSlidingZone || !body_) return;
  // GetOnRope sets the jumping flag, which would block the normal jump below, so leaving a rope
  // has its own branch with a weaker impulse of 12.5 * 0.9 = 11.25. SetJump then starts the
  // cool-down, and the next check returns, so one press cannot add a second impulse.
  if (jumpTimer <= 0.0f && IsRope() && JumpHeld()) {
    TryDestroyRope();
    SetJump(JumpForce * ROPE_JUMP_FACTOR);
  }
  if (jumpTimer > 0.0f || IsJumping()) return;
  // Vertical movement normally means the ninja is in the air even without the jumping flag, for
  // example after walking off an edge. A slide or a log may move the body up or down, so those two
  // states skip the test.
  if (!IsSliding() && !isOnLog && std::fabs(body_->Velocity().y) > STILL_SPEED) return;
  TryDestroyRope();
  SetJump(JumpForce);
}

void Ninja::SetJump(float force) {
  if (body_) body_->AddForce({0.0f, force}, engine::ForceMode2D::Impulse);
  PlaySound("Jump");
  SetFlag(NinjaAnimation::IS_JUMPING, true);
  jumpTimer = JUMP_COOL_TIME;
}

void Ninja::Slide() {
  // On a rope the slide button means letting go. The jumping flag stays set, so the ninja counts
  // as airborne until UpdateGrounded finds ground.
  if (IsRope()) {
    TryDestroyRope();
    return;
  }
  if (IsJumping() || IsSliding() || !body_) return;
  const float facing = FacingLeft() ? -1.0f : 1.0f;
  body_->AddForce({SLIDE_IMPULSE * facing, 0.0f}, engine::ForceMode2D::Impulse);
  SetSlideCollider(true);
  PlaySound("Slide");
  SetFlag(NinjaAnimation::IS_SLIDING, true);
}

void Ninja::SetSlideCollider(bool sliding) {
  if (box_) box_->SetSize(sliding ? slideSize : standSize);
}

void Ninja::ThrowWeapon() {
  // The count is tested even with isInfiniteWeapon, which only prevents the decrement below;
  // infinite throwing therefore needs a count of at least 1.
  if (IsRope() || throwTimer > 0.0f || CurrentWeapon <= 0) return;
  const float direction = FacingLeft() ? -1.0f : 1.0f;
  const engine::Vec3 here = transform().Position();
  // The weapon starts ahead of the ninja on the side it faces: at x = 2 with the default offset
  // that is 2.1 facing right and 1.9 facing left. A slide lowers the start to match the flatter
  // box.
  const engine::Vec3 spawn{here.x + THROW_OFFSET_X * direction, here.y + (IsSliding() ? -0.02f : 0.05f), here.z};
  if (InRoom()) {
    const SettingManager* settings = Managers::CurrentSetting();
    const std::string weaponId = settings != nullptr ? settings->Weapon() : std::string(Constants::Weapons[0]);
    mp::MultiplayerService::Of(GetEngine())
        .Instantiate(NetworkVocabulary::WEAPON, {spawn.x, spawn.y, 0.0f}, 0.0f, 0,
                     mp::ValueArray{mp::ToValue(direction), mp::ToValue(weaponId), mp::ToValue(PlayerName)});
  } else if (weaponPool_) {
    weaponPool_->InitWeapon({spawn.x, spawn.y}, direction, weaponSprite, "");
  } else {
    engine::Log::Error("Ninja '" + gameObject().Name() + "': no WeaponPool to throw from");
  }
  PlaySound("Attack");
  FireThrowTrigger();
  if (!isInfiniteWeapon) {
    --CurrentWeapon;
    if (controller) controller->SetWeaponCount(CurrentWeapon);
  }
  throwTimer = THROW_COOL_TIME;
}

// Plays the sound locally, then in rooms raises an event carrying the position and the sound name.
void Ninja::PlaySound(std::string_view name) {
  if (SettingManager* settings = Managers::CurrentSetting()) settings->PlaySound(name);
  if (InRoom()) {
    const engine::Vec3 here = transform().Position();
    mp::MultiplayerService::Of(GetEngine())
        .RaiseEvent(NetEvent::WATCHER_SOUND, mp::ToValue(mp::ValueArray{mp::ToValue(here), mp::ToValue(name)}));
  }
}

// ---- Hits, stun, invincibility ----

bool Ninja::IsSlidingZone(const engine::Collider2D& collider) {
  return collider.gameObject().Name().find("SlidingZone") != std::string::npos && collider.IsActiveAndEnabled();
}

void Ninja::OnTriggerEnter2D(engine::Collider2D& other) {
  // Invincibility also skips entering a sliding zone here; OnTriggerStay2D sets that flag on a
  // later contact.
  if (invincible_) return;
  if (Weapon* weapon = other.GetComponent<Weapon>()) {
    // A hit needs a room, a weapon in flight, another thrower's name and a different team. Any
    // other weapon contact is ignored by the return below.
    if (weapon->IsFlying() && InRoom() && weapon->Owner != PlayerName && multiPlayer_ &&
        weapon->Team() != multiPlayer_->Team()) {
      Attacked(weapon->Direction);
      weapon->DestroySelf();
    }
    return;
  }
  if (IsSlidingZone(other)) isInSlidingZone = true;
}

void Ninja::OnTriggerStay2D(engine::Collider2D& other) {
  if (!IsSlidingZone(other)) return;
  isInSlidingZone = true;
  // Remote copies take the slide from the owner's flags, not from their own contacts.
  if (!IsSliding() && IsOwnCopy()) Slide();
}

void Ninja::OnTriggerExit2D(engine::Collider2D& other) {
  // Unlike IsSlidingZone, this does not ask whether the collider is enabled, so the exit from a
  // zone that was switched off still clears the flag.
  if (other.gameObject().Name().find("SlidingZone") != std::string::npos) isInSlidingZone = false;
}

void Ninja::OnCollisionEnter2D(const engine::Collision2D& collision) {
  if (collision.gameObject != nullptr && collision.gameObject->Name().find("Log") != std::string::npos) isOnLog = true;
}

void Ninja::OnCollisionExit2D(const engine::Collision2D& collision) {
  if (collision.gameObject != nullptr && collision.gameObject->Name().find("Log") != std::string::npos) isOnLog = false;
}

void Ninja::Attacked(float direction) {
  // The rope goes first, so the knock-back acts on a ninja that is no longer hanging. The sign of
  // `direction` sets the side: -1 gives an impulse of -6.
  TryDestroyRope();
  Stun(STUN_DELAY);
  if (body_) body_->AddForce({direction * KNOCK_BACK, 0.0f}, engine::ForceMode2D::Impulse);
}

void Ninja::Stun(float duration) {
  // A new stun replaces the remaining time instead of adding to it, and a duration of 0 clears the
  // stun flag at once.
  StunTimer = duration;
  SetFlag(NinjaAnimation::IS_STUNNED, duration > 0.0f);
  if (multiPlayer_) multiPlayer_->SetState(duration, STUN_COLOR, platform::Localization::Get(STUN_TEXT));
}

void Ninja::SetInvincibility() { StartRoutine(InvincibilityRoutine()); }

engine::Routine Ninja::InvincibilityRoutine() {
  invincible_ = true;
  // The colour is read once and written back on each blink, so a tint applied by other code
  // meanwhile is overwritten.
  engine::Color color = renderer_ ? renderer_->color : engine::Color{};
  for (int i = 0; i < BLINK_COUNT; ++i) {
    // The exact comparison works because alpha is only ever set to these two literals; a start
    // value other than 1 simply begins with the opaque phase.
    color.a = color.a == 1.0f ? BLINK_ALPHA : 1.0f;
    if (renderer_) renderer_->color = color;
    co_await engine::WaitForSeconds{BLINK_INTERVAL};
  }
  // Restores full opacity whatever phase the loop ended in.
  color.a = 1.0f;
  if (renderer_) renderer_->color = color;
  if (body_) body_->WakeUp();
  invincible_ = false;
}

// ---- Placement ----

void Ninja::Respawn(engine::Vec3 position) {
  if (InRoom()) {
    if (mp::NetworkView* view = networkView()) view->RPC(NetworkVocabulary::DESTROY_ROPE, mp::RpcTarget::All);
  }
  if (controller) {
    CurrentWeapon = WEAPON_MAX;
    controller->SetWeaponCount(WEAPON_MAX);
  }
  if (body_) body_->SetVelocity({0.0f, 0.0f});
  WeaponReloadTimer = 0.0f;
  StunTimer = 0.0f;
  SetFlag(NinjaAnimation::IS_STUNNED, false);
  // The smoothing target moves along with the ninja; otherwise SmoothRemoteCopy would pull a
  // remote copy back towards the old place.
  networkPosition = {position.x, position.y};
  // Transform and body are both set, so rendering and physics agree on the new place without
  // waiting for a step. Teleport does the same.
  transform().SetPosition({position.x, position.y, 0.0f});
  if (body_) body_->SetPosition({position.x, position.y});
}

void Ninja::Teleport(engine::Vec2 screenPosition) {
  engine::Camera* camera = engine::Camera::Main();
  if (camera == nullptr) {
    engine::Log::Error("Ninja: no main camera to teleport through");
    return;
  }
  const engine::Vec3 world = camera->ScreenToWorldPoint({screenPosition.x, screenPosition.y, 0.0f});
  transform().SetPosition({world.x, world.y, 0.0f});
  if (body_) body_->SetPosition({world.x, world.y});
}

// ---- Ropes and skins ----

void Ninja::GetOnRope(HeldRope& heldRope) {
  rope = &heldRope;
  // HeldRope is not itself required to be a component, so the cast finds out at run time whether
  // ropeLife_ can track this rope.
  auto* component = dynamic_cast<engine::Component*>(&heldRope);
  ropeIsComponent_ = component != nullptr;
  ropeLife_ = component;
  SetFlag(NinjaAnimation::IS_ROPE, true);
  SetFlag(NinjaAnimation::IS_JUMPING, true);
  // The short cool-down keeps a jump button still held from the leap to the rope from leaving it
  // again at once.
  jumpTimer = ROPE_COOL_TIME;
}

void Ninja::ReleasedByRope() {
  rope = nullptr;
  ropeLife_ = nullptr;
  ropeIsComponent_ = false;
}

void Ninja::DestroyRope() {
  if (HeldRope* held = HeldRopeOrNull()) {
    // The rope is forgotten before it is told to go, so if it calls back into ReleasedByRope or
    // DestroyRope, nothing is held any more and the calls cannot recurse.
    ReleasedByRope();
    held->DestroyRope();
  }
  // Covers the case where HeldRopeOrNull returned null for a dead rope: the stale pointer is still
  // cleared. The flag is cleared as well, since ReleasedByRope leaves it set.
  ReleasedByRope();
  SetFlag(NinjaAnimation::IS_ROPE, false);
}

void Ninja::TryDestroyRope() {
  DestroyRope();
  if (InRoom()) {
    mp::NetworkView* view = networkView();
    // The local rope is already gone, so the call goes to the others, and only from the owner; a
    // remote copy running this must not send it again.
    if (view != nullptr && view->IsMine()) view->RPC(NetworkVocabulary::DESTROY_ROPE, mp::RpcTarget::Others);
  }
}

void Ninja::ChangeSkin(std::string skin) {
  UpdateAnimator(skin);
  DestroyRope();
}

void Ninja::UpdateAnimator(std::string_view skin) {
  if (!animator_) return;
  // The controller is replaced before the animation parameters are registered, so in rooms each
  // skin change repeats the registration for the new controller.
  animator_->SetController(NinjaAnimation::ControllerPath(skin));
  if (InRoom()) SynchronizeAnimation();
}

void Ninja::SynchronizeAnimation() { NinjaAnimation::Synchronize(gameObject()); }

// ---- Chat bubble ----

void Ninja::OnEvent(const mp::EventData& event) {
  if (event.Code != NetEvent::CHAT) return;
  // The bubble belongs to the member the server stamped as the sender, not to the name the
  // payload carries.
  const mp::Room* room = Network().CurrentRoom();
  const mp::Player* sender = room != nullptr ? room->FindPlayer(event.Sender) : nullptr;
  if (sender == nullptr || sender->NickName() != PlayerName) return;
  // Stopping the running routine first restarts the 2 seconds for a new message; otherwise the
  // earlier routine would hide the bubble too soon.
  StopRoutine("Chat");
  StartRoutine("Chat", ChatRoutine());
}

engine::Routine Ninja::ChatRoutine() {
  if (chatting) chatting->SetActive(true);
  co_await engine::WaitForSeconds{CHAT_TIME};
  // Tested again because the bubble object may have been destroyed during the wait.
  if (chatting) chatting->SetActive(false);
}

// ---- State stream and remote copies ----

void Ninja::OnSerializeView(mp::NetworkStream& stream, const mp::MessageInfo& info) {
  if (!body_) return;
  if (stream.IsWriting()) {
    // The three values must be written in the order the reading side takes them: facing, position,
    // velocity.
    stream.SendNext(FacingLeft());
    stream.SendNext(body_->Position());
    stream.SendNext(body_->Velocity());
    return;
  }
  bool facingLeft = FacingLeft();
  engine::Vec2 position = networkPosition;
  engine::Vec2 velocity = body_->Velocity();
  // The values land in locals and are applied only when all three have arrived, so a malformed
  // update cannot change half the state.
  if (!stream.ReceiveNext(facingLeft) || !stream.ReceiveNext(position) || !stream.ReceiveNext(velocity)) {
    engine::Log::Error("Ninja '" + PlayerName + "': malformed state update ignored");
    return;
  }
  if (renderer_) renderer_->flipX = facingLeft;
  networkPosition = position;
  body_->SetVelocity(velocity);
  const double lag = std::fabs(mp::MultiplayerService::Of(GetEngine()).Time() - info.SentServerTime());
  // Moves the target ahead to make up for the age of the update. With velocity 3, ExtraSpeed 2 and
  // a lag of 0.1 s it lies 3 * 2 * 0.1 = 0.6 further on.
  networkPosition = networkPosition + velocity * (ExtraSpeed * static_cast<float>(lag));
  // Beyond the threshold easing would visibly drag the copy across the stage, so it jumps straight
  // to the target.
  if ((networkPosition - body_->Position()).Length() > TeleportThreshold) {
    transform().SetPosition({networkPosition.x, networkPosition.y, transform().Position().z});
    body_->SetPosition(networkPosition);
  }
}

void Ninja::SmoothRemoteCopy(float deltaTime) {
  if (!body_) return;
  // A target of exactly (0, 0) is taken as no target, so a copy is not drawn to the origin before
  // its first update.
  if (networkPosition.x != 0.0f || networkPosition.y != 0.0f) {
    const engine::Vec2 from = body_->Position();
    // Covers a share of the remaining distance per frame: at 0.02 s and InterSpeed 3 that is 6
    // percent, so the approach slows as it nears the target.
    const float t = deltaTime * InterSpeed;
    body_->SetPosition(from + (networkPosition - from) * t);
  }
  if (!box_) return;
  // A copy without a controller does not run the slide timer, so its box follows the sliding flag
  // here. A box that matches neither stored size is left alone.
  if (IsSliding() && Near(box_->size, standSize))
    box_->SetSize(slideSize);
  else if (!IsSliding() && Near(box_->size, slideSize))
    box_->SetSize(standSize);
}

void Ninja::Update() {
  if (InRoom() && !IsOwnCopy()) SmoothRemoteCopy(engine::Time::DeltaTime());
  // Takes the absolute value because facing is shown by flipX; the animator needs just the speed.
  if (animator_ && body_) animator_->SetFloat(NinjaAnimation::VELOCITY_X, std::fabs(body_->Velocity().x));
}

// ---- Data ----

void Ninja::Register(engine::ComponentRegistry& registry) {
  registry.Register<Ninja>("Ninja", [](engine::FieldList<Ninja>& fields) {
    // The strings are the registered field names and are separate from the C++ identifiers, so a
    // renamed member should keep its string. The references `controller`, `chatting` and `rope`
    // are not registered; they are set at run time.
    fields.Add("THROW_OFFSET_X", &Ninja::THROW_OFFSET_X)
        .Add("InterSpeed", &Ninja::InterSpeed)
        .Add("ExtraSpeed", &Ninja::ExtraSpeed)
        .Add("TeleportThreshold", &Ninja::TeleportThreshold)
        .Add("chattingPath", &Ninja::chattingPath)
        .Add("weaponSprite", &Ninja::weaponSprite)
        .Add("PlayerName", &Ninja::PlayerName)
        .Add("CurrentWeapon", &Ninja::CurrentWeapon)
        .Add("isInfiniteWeapon", &Ninja::isInfiniteWeapon)
        .Add("StunTimer", &Ninja::StunTimer)
        .Add("WeaponReloadTimer", &Ninja::WeaponReloadTimer)
        .Add("jumpTimer", &Ninja::jumpTimer)
        .Add("slideTimer", &Ninja::slideTimer)
        .Add("throwTimer", &Ninja::throwTimer)
        .Add("isOnLog", &Ninja::isOnLog)
        .Add("isInSlidingZone", &Ninja::isInSlidingZone)
        .Add("standSize", &Ninja::standSize)
        .Add("slideSize", &Ninja::slideSize)
        .Add("networkPosition", &Ninja::networkPosition);
  });
}

}  // namespace game
