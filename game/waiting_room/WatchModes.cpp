/*
 * Lets a client watch other players: it picks a ninja to trace, steers the follow camera and keeps
 * the instruction line in step with the mode. Key input enters through the controls method, which
 * chooses between tracing, free watching and scrolling. Each mode change sets the mode, then the
 * camera target, then the message, so the three agree. The watched ninja is identified by the
 * actor number of its view's owner, which also gives the order for stepping through players.
 */
#include "game/waiting_room/WatchModes.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/FollowCamera.h"
#include "engine/ui/Text.h"
#include "game/character/GameController.h"
#include "game/character/Ninja.h"
#include "game/core/CameraHelper.h"
#include "game/rooms/RoomHelper.h"
#include "platform/localization/Localization.h"
#include "platform/multiplayer/NetworkView.h"

namespace game {
namespace {

using platform::Localization;

// The actor owning `ninja`'s view; none when it has no view or its view no owner (a ninja the
// room runs for a player in the background cannot be traced).
std::optional<std::int32_t> OwnerOf(const Ninja& ninja) {
  const platform::multiplayer::NetworkView* view = ninja.networkView();
  if (view == nullptr || view->Owner() == nullptr) return std::nullopt;
  return view->OwnerActorNr();
}

}  // namespace

std::optional<std::int32_t> SpectatorHelper::WatchActorNumber() const {
  const Ninja* watched = watchedNinja.Get();
  return watched != nullptr ? OwnerOf(*watched) : std::nullopt;
}

// The boundary counts as long enough: after a switch at 10.0 s, 10.4 s is refused and 10.5 s is
// accepted. The initial value of minus one delay lets the very first switch through even at time
// 0.
bool SpectatorHelper::IsSwitchTimeTooShort() const {
  return engine::Time::UnscaledTime() - lastSwitchTime < SWITCH_DELAY;
}

// The delay is tested before anything else, so a refused call changes neither mode, target nor
// message.
void SpectatorHelper::SetTracingMode(float direction) {
  if (IsSwitchTimeTooShort()) return;
  if (RoomHelper::PlayersCount() == 0) {
    SetFreeMode();
    return;
  }
  const std::optional<std::int32_t> watching = WatchActorNumber();
  struct Candidate {
    std::int32_t actor;
    Ninja* ninja;
  };
  std::vector<Candidate> candidates;
  for (engine::GameObject* root : GetEngine().RootObjects()) {
    for (Ninja* ninja : root->GetComponentsInChildren<Ninja>()) {
      const std::optional<std::int32_t> owner = OwnerOf(*ninja);
      // The local player's ninja and the one already watched are left out, so a step always lands
      // on somebody else. With nobody watched, the last comparison is false for every owner.
      if (!owner || ninja->networkView()->Owner()->IsLocal() || owner == watching) continue;
      candidates.push_back({*owner, ninja});
    }
  }
  // With nobody else to trace, the current mode and target stay, and the delay is not restarted.
  if (candidates.empty()) return;
  std::sort(candidates.begin(), candidates.end(),
            [](const Candidate& a, const Candidate& b) { return a.actor < b.actor; });
  // Reversed for a backward step, so that both the search and the wrap-around below can take the
  // first match.
  if (direction < 0.0f) std::reverse(candidates.begin(), candidates.end());

  Ninja* chosen = nullptr;
  if (direction == 0.0f) {
    chosen = watchedNinja.Get();
  } else if (watching) {
    // Watching actor 4 among 2, 5 and 7, a forward step finds 5 and a backward step, over 7, 5, 2,
    // finds 2.
    const auto beyond = std::find_if(candidates.begin(), candidates.end(), [&](const Candidate& c) {
      return direction > 0.0f ? c.actor > *watching : c.actor < *watching;
    });
    if (beyond != candidates.end()) chosen = beyond->ninja;
  }
  // Covers the wrap-around and the start without a target: forward from 7 with 2 and 5 left,
  // nothing lies beyond, so 2 is chosen.
  if (chosen == nullptr) chosen = candidates.front().ninja;

  lastSwitchTime = engine::Time::UnscaledTime();
  SpecMode = Mode::Tracing;
  Follow(chosen);
  SetMessage(Localization::Format(TRACING_TEXT, {chosen->PlayerName}));
}

void SpectatorHelper::SetFreeMode() {
  SpecMode = Mode::Free;
  Follow(nullptr);
  SetMessage(Localization::Get(FREE_TEXT));
}

void SpectatorHelper::Clear() {
  SpecMode = Mode::None;
  Follow(nullptr);
  SetMessage({});
}

void SpectatorHelper::ChangeTargetIfNeeded(std::string_view name) {
  if (SpecMode != Mode::Tracing) return;
  if (const Ninja* watched = watchedNinja.Get(); watched != nullptr && watched->PlayerName == name)
    SetTracingMode(1.0f);
}

void SpectatorHelper::RunControls(const GameController& controller, engine::GameObject* camera,
                                  const std::function<bool()>& acceptPress) {
  const float direction = controller.Horizontal();
  // The guard is asked only when the key is down, so frames without a press never reach it.
  if (controller.IsWeaponPressed() && acceptPress()) {
    if (SpecMode == Mode::Tracing) {
      SetFreeMode();
    } else {
      SetTracingMode(direction);
    }
  }
  // A held key calls this each frame, and the switch delay turns that into one step per half
  // second. It also stops a second step in the frame where the press above has just started
  // tracing.
  if (SpecMode == Mode::Tracing && direction != 0.0f) {
    SetTracingMode(direction);
    return;
  }
  if (camera != nullptr && SpecMode != Mode::Tracing) CameraHelper::MoveCamera(camera->transform());
}

void SpectatorHelper::Follow(Ninja* target) {
  // Remembered even without a camera, since stepping and the actor lookup depend on it.
  watchedNinja = target;
  if (engine::FollowCamera* camera = Camera.Get()) {
    camera->target = target != nullptr ? &target->gameObject() : nullptr;
  }
}

void SpectatorHelper::SetMessage(const std::string& text) {
  if (engine::Text* message = SpectatorMessage.Get()) message->text = text;
}

void SpectatorHelper::Register(engine::ComponentRegistry& registry) {
  registry.Register<SpectatorHelper>("SpectatorHelper");
}

}  // namespace game
