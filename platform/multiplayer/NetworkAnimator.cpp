/*
 * Mirrors chosen bool and trigger parameters of an animator from the object's controller to the
 * other members of the room. Bools are packed into one integer that goes out two ways: LateUpdate
 * sends a remote call when the bits change, and OnSerializeView puts them in each state update.
 * Both ways end in ApplyBools, which orders them by send time. Triggers have no state to repeat,
 * so SetTrigger sends each one by name as its own call. Awake must run before remote calls arrive,
 * since it registers the two receivers.
 */
#include "platform/multiplayer/NetworkAnimator.h"

#include <algorithm>

#include "engine/animation/Animator.h"
#include "engine/base/Log.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "platform/multiplayer/MultiplayerService.h"
#include "platform/multiplayer/NetworkView.h"
#include "platform/multiplayer/Room.h"

namespace platform::multiplayer {
namespace {

// Sender and receiver meet only through these strings: the same constant is passed to RegisterRpc
// in Awake and to RPC when sending.
constexpr const char* BOOLS_METHOD = "NetworkAnimatorBools";
constexpr const char* TRIGGER_METHOD = "NetworkAnimatorTrigger";

}  // namespace

void NetworkAnimator::SetParameterSynchronized(std::string name, engine::ParameterType type, bool synchronized) {
  std::vector<std::string>* list = type == engine::ParameterType::Bool      ? &SynchronizedBools
                                   : type == engine::ParameterType::Trigger ? &SynchronizedTriggers
                                                                            : nullptr;
  // Any type other than Bool or Trigger has no list, so the request ends here with nothing
  // changed.
  if (list == nullptr) {
    engine::Log::Error("NetworkAnimator on '" + gameObject().Name() + "': parameter '" + name + "' is " +
                       engine::ParameterTypeWithArticle(type) + "; only bools and triggers are synchronised");
    return;
  }
  const auto found = std::find(list->begin(), list->end(), name);
  if (!synchronized) {
    if (found != list->end()) list->erase(found);
    return;
  }
  if (found != list->end()) return;
  // The limit concerns only bools, which need a bit each; triggers travel by name, so their list
  // may grow freely.
  if (list == &SynchronizedBools && list->size() >= MAX_SYNCHRONIZED_BOOLS) {
    engine::Log::Error("NetworkAnimator on '" + gameObject().Name() + "': bool '" + name +
                       "' not synchronised, at most " + std::to_string(MAX_SYNCHRONIZED_BOOLS) + " are");
    return;
  }
  list->push_back(std::move(name));
  // ReadBools uses bits 0 to 30 and so cannot return -1, which makes the next LateUpdate see a
  // difference and send even if no bool changed.
  sentBools_ = -1;  // the list changed: tell the copies again
}

bool NetworkAnimator::IsParameterSynchronized(std::string_view name, engine::ParameterType type) const {
  const std::vector<std::string>* list = type == engine::ParameterType::Bool      ? &SynchronizedBools
                                         : type == engine::ParameterType::Trigger ? &SynchronizedTriggers
                                                                                  : nullptr;
  return list != nullptr && std::find(list->begin(), list->end(), name) != list->end();
}

// Looks the animator up on each call, first on this object and then below it. The result can be
// null, and callers here check for that.
engine::Animator* NetworkAnimator::Animator() const {
  if (auto* own = GetComponent<engine::Animator>()) return own;
  return GetComponentInChildren<engine::Animator>(true);
}

void NetworkAnimator::SetTrigger(std::string_view name) {
  if (engine::Animator* animator = Animator()) animator->SetTrigger(name);
  // The local animator has already fired above, so the call goes to Others only; a trigger that is
  // not listed stays local.
  if (SendsToCopies() && IsParameterSynchronized(name, engine::ParameterType::Trigger)) {
    networkView()->RPC(TRIGGER_METHOD, RpcTarget::Others, std::string(name));
  }
}

void NetworkAnimator::Awake() {
  if (SynchronizedBools.size() > MAX_SYNCHRONIZED_BOOLS) {
    engine::Log::Error("NetworkAnimator on '" + gameObject().Name() + "': " + std::to_string(SynchronizedBools.size()) +
                       " bools listed, only the first " + std::to_string(MAX_SYNCHRONIZED_BOOLS) + " are synchronised");
    // Keeps the first 31 names, so the shift in ReadBools and ApplyBools never reaches the sign
    // bit.
    SynchronizedBools.resize(MAX_SYNCHRONIZED_BOOLS);
  }
  RegisterRpc(BOOLS_METHOD, &NetworkAnimator::ReceiveBools);
  RegisterRpc(TRIGGER_METHOD, &NetworkAnimator::ReceiveTrigger);
}

bool NetworkAnimator::SendsToCopies() const {
  const NetworkView* view = networkView();
  // IsMine is also true outside a room, so InRoom is tested separately; a view id of 0 means the
  // object is not networked.
  return view != nullptr && view->ViewID != 0 && Network().InRoom() && view->IsMine();
}

void NetworkAnimator::LateUpdate() {
  const engine::Animator* animator = Animator();
  // Passing SendsToCopies also means the client is in a room, which the use of CurrentRoom() below
  // depends on.
  if (animator == nullptr || SynchronizedBools.empty() || !SendsToCopies()) return;
  const std::int32_t bits = ReadBools(*animator);
  if (bits == sentBools_) return;
  sentBools_ = bits;
  // Alone in the room nobody needs it now; a newcomer gets the values with the state updates.
  if (Network().CurrentRoom()->PlayerCount() > 1) networkView()->RPC(BOOLS_METHOD, RpcTarget::Others, bits);
}

void NetworkAnimator::OnSerializeView(NetworkStream& stream, const MessageInfo& info) {
  // Writer and reader both skip the stream when their list is empty, so the lists must agree on
  // this or the values read after it would shift.
  if (SynchronizedBools.empty()) return;
  if (stream.IsWriting()) {
    const engine::Animator* animator = Animator();
    // Without an animator a 0 is still written, keeping the place of this value in a stream that
    // is read back in order.
    stream.SendNext(animator != nullptr ? ReadBools(*animator) : 0);
    return;
  }
  int bits = 0;
  if (!stream.ReceiveNext(bits)) {
    engine::Log::Error("NetworkAnimator on '" + gameObject().Name() + "': the state update has no bools; ignored");
    return;
  }
  ApplyBools(bits, info);
}

// With the list {"Run", "Jump"}, Run false and Jump true give 2. The names themselves are not
// sent, so both sides need the same list in the same order.
std::int32_t NetworkAnimator::ReadBools(const engine::Animator& animator) const {
  std::int32_t bits = 0;
  for (std::size_t i = 0; i < SynchronizedBools.size(); ++i) {
    if (animator.GetBool(SynchronizedBools[i])) bits |= std::int32_t{1} << i;
  }
  return bits;
}

void NetworkAnimator::ApplyBools(std::int32_t bits, const MessageInfo& info) {
  // A reliable change and the unreliable state updates travel apart: the newest wins.
  if (info.SentServerTimeMs < appliedTimeMs_) return;
  appliedTimeMs_ = info.SentServerTimeMs;
  engine::Animator* animator = Animator();
  if (animator == nullptr) return;
  for (std::size_t i = 0; i < SynchronizedBools.size(); ++i) {
    animator->SetBool(SynchronizedBools[i], (bits & (std::int32_t{1} << i)) != 0);
  }
}

bool NetworkAnimator::FromController(const MessageInfo& info, std::string_view what) const {
  const NetworkView* view = networkView();
  const Player* sender = info.Sender;
  const bool controls =
      view != nullptr && sender != nullptr &&
      (view->OwnerActorNr() != 0 ? sender->ActorNumber() == view->OwnerActorNr() : sender->IsMasterClient());
  if (!controls) {
    engine::Log::Error("NetworkAnimator on '" + gameObject().Name() + "': " + std::string(what) + " from actor " +
                       (sender != nullptr ? std::to_string(sender->ActorNumber()) : std::string("unknown")) +
                       ", who does not control the object; dropped");
  }
  return controls;
}

void NetworkAnimator::ReceiveBools(int bits, const MessageInfo& info) {
  if (!FromController(info, "bools")) return;
  ApplyBools(bits, info);
}

void NetworkAnimator::ReceiveTrigger(const std::string& name, const MessageInfo& info) {
  if (!FromController(info, "trigger '" + name + "'")) return;
  // The sender chose by its own list; this checks the name against the local one before it reaches
  // the animator.
  if (!IsParameterSynchronized(name, engine::ParameterType::Trigger)) {
    engine::Log::Error("NetworkAnimator on '" + gameObject().Name() + "': trigger '" + name +
                       "' is not synchronised here; dropped");
    return;
  }
  // Fires on the animator directly; going through SetTrigger could send the trigger out again.
  if (engine::Animator* animator = Animator()) animator->SetTrigger(name);
}

void NetworkAnimator::Register(engine::ComponentRegistry& registry) {
  registry.Register<NetworkAnimator>("NetworkAnimator", [](engine::FieldList<NetworkAnimator>& fields) {
    fields.Add("SynchronizedBools", &NetworkAnimator::SynchronizedBools)
        .Add("SynchronizedTriggers", &NetworkAnimator::SynchronizedTriggers);
  });
}

}  // namespace platform::multiplayer
