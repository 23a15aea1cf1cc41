#include "game/character/Rope.h"

#include <string>

#include "engine/base/Log.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Joint2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/character/Ninja.h"
#include "game/character/RopeContent.h"
#include "game/rooms/NetworkVocabulary.h"
#include "platform/multiplayer/MultiplayerService.h"
#include "platform/multiplayer/NetworkView.h"

namespace game {

using platform::multiplayer::MessageInfo;
using platform::multiplayer::MultiplayerService;
using platform::multiplayer::NetworkStream;
using platform::multiplayer::NetworkView;
using platform::multiplayer::Player;
using platform::multiplayer::RpcTarget;

namespace {
// The ninja a collider belongs to: on its own object or on the body it rides on.
Ninja* NinjaOf(engine::GameObject& object) {
  if (Ninja* ninja = object.GetComponent<Ninja>()) return ninja;
  for (auto* collider : object.GetComponents<engine::Collider2D>()) {
    if (engine::Rigidbody2D* body = collider->AttachedRigidbody()) {
      if (Ninja* ninja = body->gameObject().GetComponent<Ninja>()) return ninja;
    }
  }
  return nullptr;
}

bool IsOwnNinja(const Ninja& ninja) {
  const NetworkView* view = ninja.networkView();
  return view == nullptr || view->IsMine();
}
}  // namespace

engine::Rigidbody2D* Rope::Body() const { return body_ ? body_.Get() : GetComponent<engine::Rigidbody2D>(); }

bool Rope::IsAuthoredCopy() const {
  const NetworkView* view = networkView();
  return view == nullptr || view->ViewID == 0;
}

void Rope::Awake() {
  body_ = GetComponent<engine::Rigidbody2D>();
  if (!body_) engine::Log::Error("Rope '" + gameObject().Name() + "': the object needs a Rigidbody2D");
}

// The service gives created objects their view only after Awake, so the authored copy is told
// apart here.
void Rope::Start() {
  MultiplayerService& service = Network();
  if (!service.InRoom() || !IsAuthoredCopy()) return;
  engine::Transform* parent = transform().Parent();
  engine::GameObject& authored = parent != nullptr ? parent->gameObject() : gameObject();
  if (service.IsMasterClient()) {
    const engine::Vec3 at = authored.transform().Position();
    if (service.InstantiateRoomObject(ROPE_TEMPLATE, at, 0.0f) == nullptr) {
      engine::Log::Error("Rope '" + authored.Name() + "': the shared copy could not be created");
    }
  }
  engine::Destroy(&authored);
}

void Rope::Update() {
  if (ropeTimer > 0.0f) ropeTimer -= engine::Time::DeltaTime();
}

void Rope::OnTriggerEnter2D(engine::Collider2D& other) {
  if (ropeTimer <= 0.0f && !fixedNinja_) CreateJoint(other.gameObject());
}

void Rope::CreateJoint(engine::GameObject& hit) {
  if (fixedJoint_ || fixedNinja_) return;
  Ninja* ninja = NinjaOf(hit);
  if (ninja == nullptr || ninja->rope != nullptr) return;
  engine::Rigidbody2D* ninjaBody = ninja->Body();
  if (ninjaBody == nullptr) return;

  MultiplayerService& service = Network();
  if (service.InRoom()) {
    const NetworkView* ninjaView = ninja->networkView();
    NetworkView* ropeView = networkView();
    // A remote player's grab: its owner's transfer may have arrived before this copy of its ninja
    // touched the rope, and a flag set after it would never be cleared. The flag waits only for
    // a transfer still to come.
    const bool alreadyTransferred = ninjaView != nullptr && !ninjaView->IsMine() && ropeView != nullptr &&
                                    ropeView->Owner() != nullptr && ropeView->Owner() == ninjaView->Owner();
    if (!alreadyTransferred) isRequestingOwnership = true;
    if (ninjaView != nullptr && ninjaView->IsMine() && ropeView != nullptr && ropeView->IsInstantiated()) {
      ropeView->RPC(NetworkVocabulary::SET_OWNER_ID, RpcTarget::All, static_cast<int>(ninjaView->ViewID));
      ropeView->TransferOwnership(service.LocalPlayer());
    }
  }

  fixedNinja_ = ninja;
  ++grabSerial_;
  ninja->GetOnRope(*this);
  ropeTimer = ROPE_COOL_TIME;

  // The weld would pull the ninja's holding point onto the rope's end over a few steps, yanking
  // the light rope; the ninja is put there at once instead.
  const engine::Vec2 hand = ninja->transform().TransformPoint({0.0f, CONNECTED_ANCHOR_Y});
  const engine::Vec2 end = transform().Position().XY();
  ninjaBody->SetPosition(ninjaBody->Position() + (end - hand));

  auto* joint = gameObject().AddComponent<engine::FixedJoint2D>();
  joint->autoConfigureConnectedAnchor = false;
  joint->connectedAnchor = {0.0f, CONNECTED_ANCHOR_Y};
  joint->connectedBody = ninjaBody;
  fixedJoint_ = joint;
}

void Rope::SetOwnerId(int viewId) {
  ownerId = viewId;
  Ninja* ninja = fixedNinja_.Get();
  if (ninja == nullptr) return;
  const NetworkView* ninjaView = ninja->networkView();
  if (ninjaView == nullptr || ninjaView->ViewID != viewId) DestroyRope();  // another player won the rope
}

void Rope::DestroyRope() {
  if (engine::FixedJoint2D* joint = fixedJoint_.Get()) {
    joint->SetEnabled(false);  // the weld goes now, not at the end of the frame
    engine::Destroy(joint);
  }
  fixedJoint_.Reset();
  if (Ninja* ninja = fixedNinja_.Get()) {
    MultiplayerService& service = Network();
    NetworkView* ropeView = networkView();
    // Back to the room, but only from the member that still owns it: a player who lost the
    // rope to another must not undo the winner's takeover.
    const Player* local = service.LocalPlayer();
    if (service.InRoom() && IsOwnNinja(*ninja) && ropeView != nullptr && ropeView->IsInstantiated() &&
        local != nullptr && ropeView->OwnerActorNr() == local->ActorNumber()) {
      ropeView->TransferOwnership(nullptr);
    }
    ownerId = 0;
    ninja->ReleasedByRope();
  }
  fixedNinja_.Reset();
  ropeTimer = ROPE_COOL_TIME;
}

void Rope::FixedUpdate() {
  if (!fixedJoint_ || ownerId != 0 || checkPending_ || !Network().InRoom()) return;
  checkPending_ = true;
  StartRoutine(CheckOwnerLater(grabSerial_));
}

engine::Routine Rope::CheckOwnerLater(int grab) {
  co_await engine::WaitForSeconds{OWNER_CHECK_DELAY};
  checkPending_ = false;
  // A check left from an earlier grab says nothing about this one; the next step schedules its own.
  if (grab == grabSerial_ && fixedJoint_ && ownerId == 0) DestroyRope();
}

void Rope::OnDisable() {
  NetworkBehaviour::OnDisable();
  checkPending_ = false;  // the object's routines stop with it
}

void Rope::OnDestroy() {
  if (Ninja* ninja = fixedNinja_.Get()) ninja->ReleasedByRope();
  fixedNinja_.Reset();
}

void Rope::OnOwnershipRequest(NetworkView& view, Player& /*requester*/) {
  if (&view == networkView()) isRequestingOwnership = true;
}

void Rope::OnOwnershipTransfered(NetworkView& view, Player* /*previous*/) {
  if (&view == networkView()) isRequestingOwnership = false;
}

void Rope::SerializeState(NetworkStream& stream, const MessageInfo& /*info*/) {
  engine::Rigidbody2D* body = Body();
  if (body == nullptr || isRequestingOwnership) return;
  if (stream.IsWriting()) {
    stream.SendNext(body->Position());
    stream.SendNext(body->Velocity());
    return;
  }
  if (stream.Count() == 0) return;  // the owner was changing hands when it wrote
  engine::Vec2 position;
  engine::Vec2 velocity;
  if (!stream.ReceiveNext(position) || !stream.ReceiveNext(velocity)) {
    engine::Log::Error("Rope '" + gameObject().Name() + "': state update is not [position, velocity]; ignored");
    return;
  }
  body->SetPosition(position);
  body->SetVelocity(velocity);
}

void Rope::Register(engine::ComponentRegistry& registry) { registry.Register<Rope>("Rope"); }

Rope* RopeNetworkRelay::Target() const { return gameObject().GetComponentInChildren<Rope>(true); }

void RopeNetworkRelay::Awake() {
  RegisterRpc(std::string(NetworkVocabulary::SET_OWNER_ID), &RopeNetworkRelay::SetOwnerId);
}

void RopeNetworkRelay::SetOwnerId(int viewId) {
  if (Rope* rope = Target()) rope->SetOwnerId(viewId);
}

void RopeNetworkRelay::OnSerializeView(NetworkStream& stream, const MessageInfo& info) {
  if (Rope* rope = Target()) rope->SerializeState(stream, info);
}

void RopeNetworkRelay::Register(engine::ComponentRegistry& registry) {
  registry.Register<RopeNetworkRelay>("RopeNetworkRelay");
}

}  // namespace game
