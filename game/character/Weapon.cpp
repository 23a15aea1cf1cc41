/*
 * Carries a thrown weapon from launch to removal. InitWithPool (pooled) and OnNetworkInstantiate
 * (room object) both end by starting Shot, which gives the body its speed; OnTriggerEnter2D then
 * lets the weapon pass, stick or go. The body type is the shared state: Dynamic while flying,
 * Static in a wall, Kinematic in a moving wall. Sticking starts a timer, and both the timer and a
 * destroying contact end in DestroySelf, which chooses between network removal, return to the pool
 * and plain destruction.
 */
#include "game/character/Weapon.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/character/PassedByWeapons.h"
#include "game/character/WeaponPool.h"
#include "game/core/GameLayers.h"
#include "game/core/ObjectNames.h"
#include "game/core/ResourcePaths.h"
#include "game/rooms/PlayerHelper.h"
#include "game/rooms/RoomHelper.h"
#include "platform/multiplayer/MultiplayerService.h"
#include "platform/multiplayer/NetworkView.h"

namespace game {

using platform::multiplayer::AsFloat;
using platform::multiplayer::AsString;
using platform::multiplayer::MessageInfo;
using platform::multiplayer::MultiplayerService;
using platform::multiplayer::NetworkStream;
using platform::multiplayer::NetworkView;

namespace {
// These two routines are started under a name so that each can be stopped on its own.
constexpr std::string_view REMOVAL_ROUTINE = "WeaponRemoval";
constexpr std::string_view FOLLOW_ROUTINE = "WeaponFollowWall";

bool OnLayer(const engine::Collider2D& collider, std::string_view layer) {
  return collider.gameObject().Layer() == engine::Layers::NameToLayer(layer);
}

// The weapon a collider belongs to: its own object's or, for the sliding zone, its parent's.
// Read from the hierarchy, which stays as it is while a partner hides itself mid-contact.
const Weapon* WeaponOf(const engine::Collider2D& collider) {
  return collider.gameObject().GetComponentInParent<Weapon>();
}
}  // namespace

// The lookup serves calls made before Awake has filled the cached reference.
engine::Rigidbody2D* Weapon::Body() const { return body_ ? body_.Get() : GetComponent<engine::Rigidbody2D>(); }

engine::BoxCollider2D* Weapon::Collider() const {
  return collider_ ? collider_.Get() : GetComponent<engine::BoxCollider2D>();
}

// Stick and StickToMovingWall rely on the same test: a body that is no longer Dynamic has already
// stuck.
bool Weapon::IsFlying() const {
  const engine::Rigidbody2D* body = Body();
  return body != nullptr && body->Type() == engine::BodyType::Dynamic;
}

int Weapon::Team() const {
  if (!Network().InRoom()) return PlayerHelper::NO_TEAM;
  const NetworkView* view = networkView();
  return PlayerHelper::GetTeamNumber(RoomHelper::IsSoloGame(), view != nullptr ? view->Owner() : nullptr);
}

void Weapon::Awake() {
  body_ = GetComponent<engine::Rigidbody2D>();
  collider_ = GetComponent<engine::BoxCollider2D>();
  spriteRenderer_ = GetComponent<engine::SpriteRenderer>();
  // A zone that is already set is kept; otherwise the first child whose name contains the zone's
  // name is taken.
  if (!SlidingZone) {
    for (engine::Transform* child : transform().Children()) {
      if (child->gameObject().Name().find(ObjectNames::SLIDING_ZONE) != std::string::npos) {
        SlidingZone = &child->gameObject();
        break;
      }
    }
  }
  if (!body_ || !collider_) {
    engine::Log::Error("Weapon '" + gameObject().Name() + "': the object needs a Rigidbody2D and a BoxCollider2D");
  }
}

void Weapon::SetSprite(std::string_view sprite) {
  engine::SpriteRenderer* renderer = spriteRenderer_ ? spriteRenderer_.Get() : GetComponent<engine::SpriteRenderer>();
  if (renderer == nullptr) return;
  renderer->sprite.reset();
  renderer->spritePath = std::string(sprite);
}

// The speed is set only at the end of the frame, after the caller has finished its setup. The sign
// of the direction picks the side: -1 flips the sprite and sends the weapon towards negative x.
// The Direction field changes at that moment too.
engine::Routine Weapon::Shot(float direction) {
  co_await engine::WaitForEndOfFrame{};
  Direction = direction;
  if (engine::SpriteRenderer* renderer = spriteRenderer_.Get()) renderer->flipX = Direction < 0.0f;
  if (engine::Rigidbody2D* body = Body()) body->SetVelocity({direction * Velocity, 0.0f});
}

// Undoes what sticking did, so a reused weapon can fly again: the old removal timer would
// otherwise end the new flight early, and the body would stay Static or Kinematic and count as
// stuck.
void Weapon::Init() {
  StopRoutine(REMOVAL_ROUTINE);
  StopRoutine(FOLLOW_ROUTINE);
  removing_ = false;
  transform().SetParent(nullptr, true);
  if (engine::Rigidbody2D* body = Body()) body->SetType(engine::BodyType::Dynamic);
  if (engine::BoxCollider2D* box = Collider()) {
    box->SetTrigger(true);
    box->SetEnabled(true);
  }
  if (engine::GameObject* zone = SlidingZone.Get()) zone->SetActive(false);
}

void Weapon::InitWithPool(WeaponPool& pool, engine::Vec2 position, float direction, std::string_view sprite,
                          std::string owner) {
  Init();
  Pool = &pool;
  transform().SetPosition({position.x, position.y, transform().Position().z});
  if (engine::Rigidbody2D* body = Body()) {
    body->SetPosition(position);
    // Shot sets the new speed only later, so the speed of an earlier throw must not move the
    // weapon until then.
    body->SetVelocity({});
  }
  SetSprite(sprite);
  Owner = std::move(owner);
  // Activated before the routine starts, because an object's routines stop when it is disabled.
  gameObject().SetActive(true);
  StartRoutine(Shot(direction));
}

void Weapon::OnNetworkInstantiate(const MessageInfo& /*info*/) {
  const NetworkView* view = networkView();
  const platform::multiplayer::ValueArray empty;
  const platform::multiplayer::ValueArray& data = view != nullptr ? view->InstantiationData() : empty;
  std::optional<float> direction = data.size() > 0 ? AsFloat(data[0]) : std::nullopt;
  std::optional<std::string> id = data.size() > 1 ? AsString(data[1]) : std::nullopt;
  std::optional<std::string> owner = data.size() > 2 ? AsString(data[2]) : std::nullopt;
  // Each value is judged on its own. With a direction of 0.5 and a good id and owner, the error is
  // logged and Direction keeps its value, but sprite and owner are applied and the weapon is still
  // launched.
  if (!direction || !id || !owner || (*direction != 1.0f && *direction != -1.0f)) {
    engine::Log::Error("Weapon '" + gameObject().Name() +
                       "': instantiation data must be [direction -1 or 1, weapon id, owner nickname]; "
                       "missing or wrong values keep their defaults");
  }
  if (direction && (*direction == 1.0f || *direction == -1.0f)) Direction = *direction;
  if (id) SetSprite(ResourcePaths::Sprite(*id));
  if (owner) Owner = *owner;
  StartRoutine(Shot(Direction));
}

// The order of the checks decides the outcome: other weapons come first, then what is passed
// through, then the walls. Whatever is left, on any other layer, destroys the weapon.
void Weapon::OnTriggerEnter2D(engine::Collider2D& other) {
  // Weapons that meet both go (a flying one destroys a stuck one, and itself as it would on
  // anything else). This comes before the active check: the partner may already have hidden
  // itself in its own callback of the same contact.
  if (WeaponOf(other) != nullptr) {
    DestroySelf();
    return;
  }
  if (!other.IsActiveAndEnabled()) return;
  if (OnLayer(other, GameLayers::PLAYER) || OnLayer(other, GameLayers::TRAP_INSTALLABLE)) return;
  if (other.gameObject().GetComponentInParent<PassedByWeapons>() != nullptr) return;
  if (OnLayer(other, GameLayers::WALL)) {
    Stick();
  } else if (OnLayer(other, GameLayers::MOVING_WALL)) {
    engine::Rigidbody2D* wallBody = other.AttachedRigidbody();
    if (wallBody != nullptr) {
      StickToMovingWall(*wallBody);
    } else {
      Stick();  // a moving-wall shape without a body of its own does not move
    }
  } else {
    DestroySelf();
  }
}

void Weapon::Stick() {
  // Touching two wall shapes at once is harmless: the first contact makes the body Static and the
  // second returns at the type check below.
  if (!gameObject().ActiveInHierarchy() || removing_) return;
  engine::Rigidbody2D* body = Body();
  if (body == nullptr || body->Type() != engine::BodyType::Dynamic) return;  // already stuck
  body->SetVelocity({});
  body->SetType(engine::BodyType::Static);
  // From here on the weapon is solid instead of a trigger, so things can rest on it.
  if (engine::BoxCollider2D* box = Collider()) box->SetTrigger(false);
  if (engine::GameObject* zone = SlidingZone.Get()) zone->SetActive(true);
  StartRemovalTimer();
}

void Weapon::StickToMovingWall(engine::Rigidbody2D& wallBody) {
  if (!gameObject().ActiveInHierarchy() || removing_) return;
  engine::Rigidbody2D* body = Body();
  if (body == nullptr || body->Type() != engine::BodyType::Dynamic) return;  // already stuck
  body->SetVelocity({});
  // Kinematic rather than Static, because FollowWall gives this body a velocity and a static body
  // does not move.
  body->SetType(engine::BodyType::Kinematic);
  if (engine::BoxCollider2D* box = Collider()) box->SetTrigger(false);
  transform().SetParent(&wallBody.transform(), true);
  // Read after the parent is set, so it is the weapon's place in the wall's own space and stays
  // valid wherever the wall goes.
  wallOffset_ = transform().LocalPosition();
  StopRoutine(FOLLOW_ROUTINE);
  StartRoutine(std::string(FOLLOW_ROUTINE), FollowWall(&wallBody));
  StartRemovalTimer();
}

// The physics step writes every simulated body's own position back to its object, which would
// leave a kinematic child behind its moving parent. After each step the weapon is put back at
// its place in the wall, and it takes the speed of that move into the next step, so what
// stands on it is carried along.
engine::Routine Weapon::FollowWall(engine::Ref<engine::Rigidbody2D> wall) {
  engine::Vec2 last = transform().Position().XY();
  while (true) {
    co_await engine::WaitForFixedUpdate{};
    engine::Rigidbody2D* wallBody = wall.Get();
    engine::Rigidbody2D* body = Body();
    // Ends once the wall or the body is gone, or the weapon hangs on another parent or none.
    if (wallBody == nullptr || body == nullptr || transform().Parent() != &wallBody->transform()) co_return;
    const engine::Vec2 target = wallBody->transform().TransformPoint(wallOffset_.XY());
    body->SetPosition(target);
    transform().SetLocalPosition(wallOffset_);
    const float step = engine::Time::FixedDeltaTime();
    // A wall that moved 0.1 units in a step of 0.02 s gives a speed of 5 units per second. A step
    // of zero gives no speed instead of a division by zero.
    body->SetVelocity(step > 0.0f ? (target - last) * (1.0f / step) : engine::Vec2{});
    last = target;
  }
}

void Weapon::StartRemovalTimer() {
  // Stopping the old timer first keeps a single one running, counted from the latest time the
  // weapon stuck.
  StopRoutine(REMOVAL_ROUTINE);
  StartRoutine(std::string(REMOVAL_ROUTINE), RemoveAfter(STUCK_LIFETIME));
}

engine::Routine Weapon::RemoveAfter(float seconds) {
  co_await engine::WaitForSeconds{seconds};
  DestroySelf();
}

// The room case comes first, so a network object never reaches the pool branch while in a room.
// Only the owner removes it; other members just hide their copy.
void Weapon::DestroySelf() {
  MultiplayerService& service = Network();
  NetworkView* view = networkView();
  if (service.InRoom() && view != nullptr && view->IsInstantiated()) {
    if (!view->IsMine()) {
      gameObject().SetActive(false);  // the owner removes the network object for everyone
      return;
    }
    // Several contacts may ask for removal before the delay is over; only the first starts it.
    if (removing_) return;
    removing_ = true;
    StopRoutine(REMOVAL_ROUTINE);
    // The object lives on for NETWORK_REMOVE_DELAY, so it stops colliding and being drawn now. It
    // is not deactivated, since that would stop the routine started below.
    if (engine::BoxCollider2D* box = Collider()) box->SetEnabled(false);
    if (engine::SpriteRenderer* renderer = spriteRenderer_.Get()) engine::Destroy(renderer);
    StartRoutine(RemoveFromRoom());
    return;
  }
  if (WeaponPool* pool = Pool.Get()) {
    StopRoutine(REMOVAL_ROUTINE);
    StopRoutine(FOLLOW_ROUTINE);
    transform().SetParent(nullptr, true);  // a pooled weapon must not go with a wall it was stuck in
    pool->ReturnToPool(gameObject());
  } else {
    engine::Destroy(&gameObject());
  }
}

engine::Routine Weapon::RemoveFromRoom() {
  co_await engine::WaitForSeconds{NETWORK_REMOVE_DELAY};
  MultiplayerService& service = Network();
  if (service.InRoom()) {
    service.Destroy(&gameObject());
  } else {
    engine::Destroy(&gameObject());  // the room was left meanwhile
  }
}

void Weapon::OnSerializeView(NetworkStream& stream, const MessageInfo& info) {
  engine::Rigidbody2D* body = Body();
  if (body == nullptr) return;
  if (stream.IsWriting()) {
    stream.SendNext(body->Position());
    stream.SendNext(body->Velocity());
    return;
  }
  engine::Vec2 position = networkPosition;
  engine::Vec2 velocity = body->Velocity();
  // Both values go into locals first, so an update that fails halfway changes neither the body nor
  // networkPosition.
  if (!stream.ReceiveNext(position) || !stream.ReceiveNext(velocity)) {
    engine::Log::Error("Weapon '" + gameObject().Name() + "': state update is not [position, velocity]; ignored");
    return;
  }
  networkPosition = position;
  body->SetVelocity(velocity);
  // The position is moved on by the time the update travelled: sent 0.1 s ago at a speed of 10,
  // the weapon is placed 1 unit ahead. networkPosition keeps the position as it was sent.
  const float lag = static_cast<float>(std::fabs(Network().Time() - info.SentServerTime()));
  body->SetPosition(networkPosition + velocity * lag);
}

void Weapon::Register(engine::ComponentRegistry& registry) {
  registry.Register<Weapon>("Weapon", [](engine::FieldList<Weapon>& fields) {
    // Data can set only these two fields.
    fields.Add("Owner", &Weapon::Owner).Add("Direction", &Weapon::Direction);
  });
}

}  // namespace game
