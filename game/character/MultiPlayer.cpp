/*
 * Shows a networked ninja's name and a short-lived state text above it, and keeps the name's color
 * in step with its owner and team. Awake finds the texts and registers the color call; Start, a
 * team change and an ownership transfer then send it through the network view. It also handles
 * ownership: requests for this view are granted, and a returning player can ask for a ninja left
 * without an owner.
 */
#include "game/character/MultiPlayer.h"

#include <utility>

#include "engine/base/Log.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/rooms/NetworkVocabulary.h"
#include "game/rooms/PlayerHelper.h"
#include "game/rooms/RoomHelper.h"
#include "platform/multiplayer/MultiplayerService.h"
#include "platform/multiplayer/NetworkView.h"

namespace game {

namespace mp = platform::multiplayer;

// The order of the tests matters: a missing owner gives the no-team color even in a solo game, and
// a solo game ignores the team number.
engine::Color MultiPlayer::NameColor(bool isSolo, const mp::Player* owner, int team) {
  if (owner == nullptr) return NoTeamColor;
  if (isSolo) return SoloColor;
  if (team == PlayerHelper::RED_TEAM) return RedTeamColor;
  if (team == PlayerHelper::BLUE_TEAM) return BlueTeamColor;
  return NoTeamColor;
}

engine::Canvas* MultiPlayer::TagCanvas() const { return canvas_.Get(); }
engine::Text* MultiPlayer::NameText() const { return name_.Get(); }
engine::Text* MultiPlayer::StateText() const { return state_.Get(); }

// The team is looked up on each call rather than stored, so it follows a change of owner or team.
int MultiPlayer::Team() const {
  const mp::NetworkView* view = networkView();
  if (view == nullptr) return PlayerHelper::NO_TEAM;
  return PlayerHelper::GetTeamNumber(RoomHelper::IsSoloGame(), view->Owner());
}

void MultiPlayer::Awake() {
  // Outside a room there is nothing to synchronize, so the component removes itself and returns
  // before looking for texts or registering the call.
  if (!mp::MultiplayerService::Of(GetEngine()).InRoom()) {
    GetEngine().Destroy(this);
    return;
  }
  canvas_ = GetComponentInChildren<engine::Canvas>(true);
  if (!canvas_) {
    engine::Log::Error("MultiPlayer on '" + gameObject().Name() + "': no canvas among its children");
  } else {
    engine::Transform& root = canvas_->transform();
    if (engine::Transform* name = root.Find(NAME_TEXT)) name_ = name->gameObject().GetComponent<engine::Text>();
    if (engine::Transform* state = root.Find(STATE_TEXT)) state_ = state->gameObject().GetComponent<engine::Text>();
    if (!name_ || !state_) {
      engine::Log::Error("MultiPlayer on '" + gameObject().Name() + "': the canvas lacks the 'Name' or 'State' text");
    }
  }
  // The state text stays hidden until SetState shows it.
  if (state_) state_->gameObject().SetActive(false);
  // Registered here because Start already sends this call.
  RegisterRpc(std::string(NetworkVocabulary::UPDATE_NAME_COLOR), &MultiPlayer::UpdateNameColor);
}

void MultiPlayer::Start() { SendUpdateNameColor(); }

// The call carries no color. Whoever receives it works the color out in UpdateNameColor from the
// view's owner and team. Without a view nothing is sent.
void MultiPlayer::SendUpdateNameColor() {
  if (mp::NetworkView* view = networkView()) view->RPC(NetworkVocabulary::UPDATE_NAME_COLOR, mp::RpcTarget::All);
}

void MultiPlayer::UpdateNameColor() {
  if (!name_) return;
  const mp::NetworkView* view = networkView();
  const mp::Player* owner = view != nullptr ? view->Owner() : nullptr;
  name_->color = NameColor(RoomHelper::IsSoloGame(), owner, Team());
}

void MultiPlayer::SetName(std::string name) {
  if (name_) name_->SetLiteral(std::move(name));
}

void MultiPlayer::SetState(float seconds, engine::Color color, std::string text) {
  if (!state_) return;
  state_->color = color;
  state_->SetLiteral(std::move(text));
  state_->gameObject().SetActive(true);
  StartRoutine(StateRoutine(seconds));
}

// The text is checked again after the wait because it may have been destroyed in the meantime.
engine::Routine MultiPlayer::StateRoutine(float seconds) {
  co_await engine::WaitForSeconds{seconds};
  if (state_) state_->gameObject().SetActive(false);
}

// Compares addresses, so only this object's own view matches. The ownership callbacks need this
// check because they are handed a view that may belong to another object.
bool MultiPlayer::IsThisView(const mp::NetworkView& view) const { return &view == networkView(); }

void MultiPlayer::OnPlayerPropertiesUpdate(mp::Player& player, const mp::Properties& changed) {
  const mp::NetworkView* view = networkView();
  // Property changes of other players are ignored; only the owner's team decides this name's
  // color.
  if (view == nullptr || view->OwnerActorNr() != player.ActorNumber()) return;
  // Looks for the team key among the changed properties, so other changes do not cause a network
  // call.
  if (changed.find(std::string(NetworkVocabulary::TEAM)) != changed.end()) SendUpdateNameColor();
}

// A request for this view is granted at once, whoever the requester is.
void MultiPlayer::OnOwnershipRequest(mp::NetworkView& view, mp::Player& requester) {
  if (IsThisView(view)) view.TransferOwnership(&requester);
}

// A new owner may be on another team, so the color is worked out again.
void MultiPlayer::OnOwnershipTransfered(mp::NetworkView& view, mp::Player*) {
  if (IsThisView(view)) SendUpdateNameColor();
}

// Acts only on return from a pause. If the ninja has no owner by then, the name on its tag is
// compared with the local nickname, and a match requests ownership. For example, a tag reading
// "Kai" is claimed only by a player whose nickname is exactly "Kai".
void MultiPlayer::OnApplicationPause(bool paused) {
  if (paused) return;
  mp::MultiplayerService& service = mp::MultiplayerService::Of(GetEngine());
  mp::NetworkView* view = networkView();
  if (!service.InRoom() || view == nullptr || view->Owner() != nullptr || !name_) return;
  if (name_->text == service.NickName()) view->RequestOwnership();
}

void MultiPlayer::Register(engine::ComponentRegistry& registry) { registry.Register<MultiPlayer>("MultiPlayer"); }

}  // namespace game
