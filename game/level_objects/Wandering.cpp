/*
 * Walks a creature back and forth between two x bounds and keeps its copies in a room in step.
 * Start swaps a scene copy for a room object, whose settings arrive as instantiation data.
 * FixedUpdate then either walks the patrol or closes in on networkPosition, depending on
 * DrivesPatrol. OnSerializeView links the two sides: the controller writes position and velocity,
 * and the others turn them into networkPosition and a heading.
 */
#include "game/level_objects/Wandering.h"

#include <cmath>
#include <optional>

#include "engine/base/Log.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "platform/multiplayer/MultiplayerService.h"
#include "platform/multiplayer/NetworkView.h"

namespace game {

using platform::multiplayer::AsBool;
using platform::multiplayer::AsVec2;
using platform::multiplayer::AsVec3;
using platform::multiplayer::MultiplayerService;
using platform::multiplayer::NetworkView;
using platform::multiplayer::ToValue;
using platform::multiplayer::ValueArray;

namespace {
// Moves at most maxDistance along the straight line and does not overshoot. From (0, 0) to (3, 4)
// with 1 allowed, the distance is 5, so the result is (0.6, 0.8).
engine::Vec2 MoveTowards(engine::Vec2 from, engine::Vec2 to, float maxDistance) {
  const engine::Vec2 delta = to - from;
  const float distance = delta.Length();
  // The zero test matters when maxDistance is negative: it keeps the division below from dividing
  // by zero.
  if (distance <= maxDistance || distance == 0.0f) return to;
  return from + delta * (maxDistance / distance);
}
}  // namespace

void Wandering::Awake() { FetchParts(); }

// Must run before the first flip: it records the effect's current direction as the unflipped one,
// so a call after a flip to the left would record the mirrored direction.
void Wandering::FetchParts() {
  if (!body) body = GetComponent<engine::Rigidbody2D>();
  if (!particle) particle = GetComponentInChildren<engine::ParticleSystem>(true);
  if (engine::ParticleSystem* effect = particle.Get()) particleDirection_ = effect->direction;
  if (!body) engine::Log::Error("Wandering on '" + gameObject().Name() + "': the object has no Rigidbody2D");
  // Until the first state update arrives, a remote copy is drawn towards its own starting place
  // and so stays there.
  networkPosition = transform().Position().XY();
}

void Wandering::Start() {
  const NetworkView* view = networkView();
  // A ViewID of 0 marks the copy to be replaced; a copy whose view has another id stays.
  if (Network().InRoom() && view != nullptr && view->ViewID == 0) ReplaceWithNetworkCopy();
}

void Wandering::ReplaceWithNetworkCopy() {
  MultiplayerService& network = Network();
  if (network.IsMasterClient()) {
    const engine::Vec2 scale = transform().LocalScale();
    // The order must match what ApplyInstantiationData reads. The z of 1 only fills the Vec3, as
    // the receiver uses x and y.
    ValueArray data{ToValue(engine::Vec3{scale.x, scale.y, 1.0f}), ToValue(LeftEnd), ToValue(RightEnd),
                    ToValue(Velocity), ToValue(flipX)};
    if (Name.empty()) {
      engine::Log::Error("Wandering on '" + gameObject().Name() + "': field 'Name' is empty; the room gets no copy");
    } else if (network.InstantiateRoomObject(Name, transform().Position(), 0.0f, 0, std::move(data)) == nullptr) {
      engine::Log::Error("Wandering on '" + gameObject().Name() + "': cannot create the room's copy of '" + Name + "'");
    }
  }
  // Runs on every client, master or not, and also when creating the room's copy failed, so the
  // scene's copy does not remain beside the networked one.
  engine::Destroy(&gameObject());
}

void Wandering::OnNetworkInstantiate(const platform::multiplayer::MessageInfo& /*info*/) {
  FetchParts();
  if (!ApplyInstantiationData()) {
    engine::Log::Error("Wandering '" + gameObject().Name() +
                       "': instantiation data must be [Vec3 scale, Vec2 left end, Vec2 right end, Vec2 velocity, "
                       "bool flipX]; it keeps its template's patrol");
  }
}

bool Wandering::ApplyInstantiationData() {
  const NetworkView* view = networkView();
  if (view == nullptr) return false;
  const ValueArray& data = view->InstantiationData();
  if (data.size() != DATA_COUNT) return false;
  const std::optional<engine::Vec3> scale = AsVec3(data[0]);
  const std::optional<engine::Vec2> left = AsVec2(data[1]);
  const std::optional<engine::Vec2> right = AsVec2(data[2]);
  const std::optional<engine::Vec2> velocity = AsVec2(data[3]);
  const std::optional<bool> flip = AsBool(data[4]);
  // All five values are converted before the first is applied, so bad data leaves the template's
  // scale and patrol whole rather than half changed.
  if (!scale || !left || !right || !velocity || !flip) return false;
  transform().SetLocalScale({scale->x, scale->y});
  LeftEnd = *left;
  RightEnd = *right;
  Velocity = *velocity;
  flipX = *flip;
  return true;
}

bool Wandering::DrivesPatrol() const {
  const NetworkView* view = networkView();
  return !Network().InRoom() || view == nullptr || view->IsMine();
}

void Wandering::FixedUpdate() {
  engine::Rigidbody2D* rigidbody = body.Get();
  if (rigidbody == nullptr) return;
  const float step = engine::Time::FixedDeltaTime();
  const engine::Vec2 position = rigidbody->Position();
  if (DrivesPatrol()) {
    rigidbody->MovePosition(position + Velocity * step);
    // The ends are tested against the position before this step's move, so a turn takes effect on
    // the next step. With RightEnd.x at 3, position 3.1 and velocity 1, this step still moves
    // right, then the velocity becomes -1. Between the ends the direction is kept.
    if (LeftEnd.x > position.x) {
      GoToRight();
    } else if (RightEnd.x < position.x) {
      GoToLeft();
    }
    return;
  }
  // With InterSpeed 2 and a step of 0.02 s, the copy closes in by at most 0.04 units.
  rigidbody->MovePosition(MoveTowards(position, networkPosition, InterSpeed * step));
  // OnSerializeView sets the body's velocity from the stream. Turning by it also keeps the sign of
  // Velocity.x current, so a copy that takes over control walks on in the same direction. At zero
  // the facing stays.
  const float heading = rigidbody->Velocity().x;
  if (heading > 0.0f) {
    GoToRight();
  } else if (heading < 0.0f) {
    GoToLeft();
  }
}

void Wandering::GoToRight() {
  // Setting the sign through the absolute value, rather than negating, makes repeated calls
  // harmless while the creature is still beyond an end.
  Velocity.x = std::fabs(Velocity.x);
  FlipParticles(false);
  if (flipX) {
    const engine::Vec2 scale = transform().LocalScale();
    transform().SetLocalScale({std::fabs(scale.x), scale.y});
  }
}

void Wandering::GoToLeft() {
  Velocity.x = -std::fabs(Velocity.x);
  FlipParticles(true);
  if (flipX) {
    const engine::Vec2 scale = transform().LocalScale();
    transform().SetLocalScale({-std::fabs(scale.x), scale.y});
  }
}

// The particle effect has no mirrored drawing of its own: flipping mirrors its emission.
void Wandering::FlipParticles(bool flipped) {
  engine::ParticleSystem* effect = particle.Get();
  if (effect == nullptr) return;
  particleFlipped_ = flipped;
  // Built from the recorded direction, not the current one, so flipping twice the same way changes
  // nothing: (0.5, 1) flipped is (-0.5, 1) each time.
  effect->direction = {flipped ? -particleDirection_.x : particleDirection_.x, particleDirection_.y};
}

void Wandering::OnSerializeView(platform::multiplayer::NetworkStream& stream,
                                const platform::multiplayer::MessageInfo& info) {
  engine::Rigidbody2D* rigidbody = body.Get();
  if (rigidbody == nullptr) return;
  if (stream.IsWriting()) {
    stream.SendNext(rigidbody->Position());
    stream.SendNext(Velocity);
    return;
  }
  engine::Vec2 position, velocity;
  // Values are read in the order the writing branch sends them, and nothing is applied until both
  // have been read.
  if (!stream.ReceiveNext(position) || !stream.ReceiveNext(velocity)) {
    engine::Log::Error("Wandering '" + gameObject().Name() +
                       "': a state update must be [Vec2 position, Vec2 velocity]; it is ignored");
    return;
  }
  rigidbody->SetVelocity(velocity);
  const float lag = static_cast<float>(std::fabs(Network().Time() - info.SentServerTime()));
  // Projects the sent position forward by the message's age: position (4, 0), velocity (1, 0) and
  // a lag of 0.1 s give (4.1, 0). The patrol ends do not limit the result.
  networkPosition = position + velocity * lag;
}

void Wandering::OnMasterClientSwitched(platform::multiplayer::Player& newMaster) {
  NetworkView* view = networkView();
  const platform::multiplayer::Player* local = Network().LocalPlayer();
  // Leaves alone a copy whose view was not instantiated through the service; Start handles the
  // scene's copies.
  if (view == nullptr || !view->IsInstantiated() || local == nullptr) return;
  // The new master client takes it over; the server accepts that from the master client.
  if (local->ActorNumber() == newMaster.ActorNumber()) view->TransferOwnership(&newMaster);
}

void Wandering::Register(engine::ComponentRegistry& registry) {
  registry.Register<Wandering>("Wandering", [](engine::FieldList<Wandering>& fields) {
    fields.Add("Name", &Wandering::Name);
    fields.Add("LeftEnd", &Wandering::LeftEnd);
    fields.Add("RightEnd", &Wandering::RightEnd);
    fields.Add("Velocity", &Wandering::Velocity);
    fields.Add("flipX", &Wandering::flipX);
    fields.Add("InterSpeed", &Wandering::InterSpeed);
  });
}

}  // namespace game
