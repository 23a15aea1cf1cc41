#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationController.h"
#include "platform/multiplayer/NetworkBehaviour.h"
#include "platform/multiplayer/NetworkStream.h"

namespace engine {
class Animator;
class ComponentRegistry;
}  // namespace engine

namespace platform::multiplayer {

// On a networked object with an engine::Animator (on the object or below it): the owner's
// chosen parameters travel to the copies.
//
// Bool parameters are sent as discrete values: a change is sent at once (reliably) and every
// state update carries the current values, so a member who joins later gets them too.
// Triggers fired through SetTrigger are sent once each (reliably). Floats and ints are not
// synchronised: each copy computes its own. The owner's game code sets bools on the Animator
// as usual; only triggers go through this component.
//
// The copies take values only from the object's controller (its owner, or the master client
// for a room object); anything else is logged and dropped.
class NetworkAnimator : public NetworkBehaviour, public StreamObserver {
 public:
  static constexpr std::size_t MAX_SYNCHRONIZED_BOOLS = 31;  // they travel as the bits of one int

  // Data fields: the parameter names sent to the copies.
  std::vector<std::string> SynchronizedBools;
  std::vector<std::string> SynchronizedTriggers;

  // Adds (or removes) a parameter of the list for its type. Float and Int are refused, logged.
  void SetParameterSynchronized(std::string name, engine::ParameterType type, bool synchronized = true);
  bool IsParameterSynchronized(std::string_view name, engine::ParameterType type) const;
  // Fires the trigger on the local animator and, on the owner, sends it to the copies when it
  // is one of SynchronizedTriggers.
  void SetTrigger(std::string_view name);

  engine::Animator* Animator() const;

  void Awake() override;
  void LateUpdate() override;
  void OnSerializeView(NetworkStream& stream, const MessageInfo& info) override;

  static void Register(engine::ComponentRegistry& registry);

 private:
  // The bools in list order as bits (bit i is SynchronizedBools[i]).
  std::int32_t ReadBools(const engine::Animator& animator) const;
  void ApplyBools(std::int32_t bits, const MessageInfo& info);
  bool FromController(const MessageInfo& info, std::string_view what) const;
  bool SendsToCopies() const;

  // Remote methods.
  void ReceiveBools(int bits, const MessageInfo& info);
  void ReceiveTrigger(const std::string& name, const MessageInfo& info);

  std::int32_t sentBools_ = -1;      // what the copies were last told; -1 before the first
  std::int64_t appliedTimeMs_ = -1;  // a copy's newest applied bools, by server send time
};

}  // namespace platform::multiplayer
