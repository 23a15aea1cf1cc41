/*
 * Gives traps their shared state test, ownership test and network set-up. The sprite's alpha
 * doubles as the activity state, so fetching the renderer comes first in both Awake and
 * OnNetworkInstantiate. The instantiation data is then applied entry by entry, and a bad entry is
 * logged without undoing the earlier ones.
 */
#include "game/level_objects/Trap.h"

#include <cmath>
#include <optional>
#include <string>

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "game/level_objects/Destroyable.h"
#include "game/level_objects/Quest.h"
#include "platform/multiplayer/MultiplayerService.h"
#include "platform/multiplayer/NetworkView.h"

namespace game {

using platform::multiplayer::AsByte;
using platform::multiplayer::AsFloat;
using platform::multiplayer::MessageInfo;
using platform::multiplayer::NetworkView;

namespace {
// Positions in the instantiation data; the sender must fill the array in this order.
constexpr std::size_t FACING = 0, ENERGY = 1, QUEST_ID = 2;
}  // namespace

void Trap::FetchSpriteRenderer() {
  if (!spriteRenderer) spriteRenderer = GetComponent<engine::SpriteRenderer>();
}

float Trap::Alpha() const { return spriteRenderer ? spriteRenderer->color.a : 0.0f; }

// The comparison is exact: an alpha of 0.99 already counts as inactive, and so does a missing
// renderer.
bool Trap::IsActive() const { return spriteRenderer && spriteRenderer->color.a == 1.0f; }

bool Trap::IsMineHere(const engine::Component& object) const {
  if (!Network().InRoom()) return true;
  const auto* view = object.GetComponent<NetworkView>();
  return view == nullptr || view->IsMine();
}

void Trap::Awake() { FetchSpriteRenderer(); }

void Trap::OnNetworkInstantiate(const MessageInfo& /*info*/) {
  // Fetching keeps a renderer that is already set, so this works whether or not Awake has run.
  FetchSpriteRenderer();
  const NetworkView* view = networkView();
  if (view == nullptr) return;
  const platform::multiplayer::ValueArray& data = view->InstantiationData();
  const std::string where = "Trap '" + gameObject().Name() + "': instantiation data ";

  // Each entry has its own size check, so a shorter array is accepted and sets only the entries it
  // holds.
  if (data.size() > FACING) {
    if (std::optional<float> xScale = AsFloat(data[FACING])) {
      engine::Vec2 scale = transform().LocalScale();
      // Only the sign of the sent value is used; the template's size is kept. A local x scale of 2
      // with -0.3 sent becomes -2.
      scale.x = std::copysign(std::fabs(scale.x), *xScale);
      transform().SetLocalScale(scale);
    } else {
      engine::Log::Error(where + "[0] must be the x scale (float); the facing stays");
    }
  }
  if (data.size() > ENERGY && !data[ENERGY].IsNull()) {
    std::optional<std::uint8_t> energy = AsByte(data[ENERGY]);
    Destroyable* destroyable = GetComponent<Destroyable>();
    if (!energy) {
      engine::Log::Error(where + "[1] must be the energy (byte) or null; the energy stays");
    } else if (destroyable == nullptr) {
      engine::Log::Error(where + "[1] gives an energy, but the object has no Destroyable");
    } else {
      destroyable->SetEnergy(*energy);
    }
  }
  if (data.size() > QUEST_ID) {
    if (data[QUEST_ID].IsNull()) return;
    std::optional<std::uint8_t> id = AsByte(data[QUEST_ID]);
    if (!id) {
      engine::Log::Error(where + "[2] must be the quest id (byte) or null; no quest step is added");
      return;
    }
    Quest* quest = GetComponent<Quest>();
    // An existing Quest is reused, so the object does not gain a second one.
    if (quest == nullptr) quest = gameObject().AddComponent<Quest>();
    quest->Id = *id;
  }
}

}  // namespace game
