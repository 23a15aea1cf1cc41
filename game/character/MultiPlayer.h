#pragma once

#include <string>
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/render/Color.h"
#include "platform/multiplayer/NetworkBehaviour.h"

namespace engine {
class Canvas;
class ComponentRegistry;
class Text;
}  // namespace engine

namespace game {

// The name tag of a networked ninja: a world-space canvas above it with the owner's nickname,
// coloured by team, and a state line shown for a while (the stun text). It tells the ninja and
// its weapons their team and lets a player back from the background take their ninja again.
// Outside rooms it removes itself.
class MultiPlayer : public platform::multiplayer::NetworkBehaviour {
 public:
  static constexpr engine::Color SoloColor = engine::Color::White();     // a ninja with an owner in a solo room
  static constexpr engine::Color RedTeamColor{1.0f, 0.0f, 0.0f, 1.0f};   // team 0
  static constexpr engine::Color BlueTeamColor{0.0f, 0.0f, 1.0f, 1.0f};  // team 1
  static constexpr engine::Color NoTeamColor = engine::Color::Black();   // no owner, or an unknown team
  static constexpr std::string_view NAME_TEXT = "Name";
  static constexpr std::string_view STATE_TEXT = "State";

  // The name colour for an owner (null: none) in a solo or a team room.
  static engine::Color NameColor(bool isSolo, const platform::multiplayer::Player* owner, int team);

  // Team number of the owner of the ninja's network object.
  int Team() const;
  // Shows `text` in `color` on the state line for `seconds`; earlier calls are not cancelled.
  void SetState(float seconds, engine::Color color, std::string text);
  void SetName(std::string name);
  // Remote call: colours the name by the owner's team.
  void UpdateNameColor();

  engine::Canvas* TagCanvas() const;
  engine::Text* NameText() const;
  engine::Text* StateText() const;

  void Awake() override;
  void Start() override;
  void OnApplicationPause(bool paused) override;
  void OnPlayerPropertiesUpdate(platform::multiplayer::Player& player,
                                const platform::multiplayer::Properties& changed) override;
  void OnOwnershipRequest(platform::multiplayer::NetworkView& view, platform::multiplayer::Player& requester) override;
  void OnOwnershipTransfered(platform::multiplayer::NetworkView& view,
                             platform::multiplayer::Player* previousOwner) override;

  static void Register(engine::ComponentRegistry& registry);

 private:
  engine::Routine StateRoutine(float seconds);
  void SendUpdateNameColor();
  bool IsThisView(const platform::multiplayer::NetworkView& view) const;

  engine::Ref<engine::Canvas> canvas_;
  engine::Ref<engine::Text> name_;
  engine::Ref<engine::Text> state_;
};

}  // namespace game
