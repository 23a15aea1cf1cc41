/*
 * Swaps a scene-placed trap for a networked one. A trap calls ReInstantiateIfMarked as it starts;
 * if the marker is present, the master client in a room packs the trap's settings and creates the
 * room object. The scene copy is destroyed in every case, including outside a room.
 */
#include "game/level_objects/ReInstantiatable.h"

#include <string>

#include "engine/base/Log.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/core/ResourcePaths.h"
#include "game/level_objects/Destroyable.h"
#include "game/level_objects/Quest.h"
#include "platform/multiplayer/MultiplayerService.h"

namespace game {

using platform::multiplayer::MultiplayerService;
using platform::multiplayer::Value;
using platform::multiplayer::ValueArray;

namespace {
// A byte-range number as a byte, null when there is none; out of range is refused as null.
Value ByteOrNull(const engine::Component* owner, int value, const char* what) {
  if (owner == nullptr) return Value(nullptr);
  if (value < 0 || value > 255) {
    engine::Log::Error("ReInstantiatable on '" + owner->gameObject().Name() + "': " + what + " " +
                       std::to_string(value) + " does not fit a byte; the copy gets none");
    return Value(nullptr);
  }
  return Value(static_cast<std::uint8_t>(value));
}
}  // namespace

void ReInstantiatable::ReInstantiate(std::string_view name) {
  MultiplayerService& network = MultiplayerService::Of(GetEngine());
  if (network.InRoom() && network.IsMasterClient()) {
    const Destroyable* destroyable = GetComponent<Destroyable>();
    const Quest* quest = GetComponent<Quest>();
    // The order is horizontal scale, energy, quest id, and whoever reads the data must keep to it.
    // A trap scaled -1 with energy 3 and no Quest sends -1, 3, null.
    ValueArray data{Value(transform().LocalScale().x),
                    ByteOrNull(destroyable, destroyable != nullptr ? destroyable->Energy : 0, "energy"),
                    ByteOrNull(quest, quest != nullptr ? quest->Id : 0, "quest id")};
    network.InstantiateRoomObject(ResourcePaths::Trap(name), transform().Position(), 0.0f, 0, std::move(data));
  }
  engine::Destroy(&gameObject());
}

bool ReInstantiateIfMarked(engine::Component& trap, std::string_view name) {
  ReInstantiatable* marker = trap.GetComponent<ReInstantiatable>();
  // False means there is no marker and the trap carries on as it is.
  if (marker == nullptr) return false;
  marker->ReInstantiate(name);
  return true;
}

void ReInstantiatable::Register(engine::ComponentRegistry& registry) {
  registry.Register<ReInstantiatable>("ReInstantiatable");
}

}  // namespace game
