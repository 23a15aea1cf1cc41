#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/UIBuilder.h"
#include "platform/events/EventBus.h"

namespace engine {
class Button;
class ComponentRegistry;
class GameObject;
}  // namespace engine

namespace game {

class StoryWindow;

// One story stage's icon on the main screen: a button with the stage's display code ("1-3")
// over its picture ("UI/StageIcons/Map1-3" once drawn) that opens the story window on the
// stage. It can be pressed only for a stage that can be played: never above the last
// playable stage, always in a beta client, otherwise up to the first stage not cleared.
class MapIcon : public engine::Component {
 public:
  static constexpr std::string_view ART_PREFIX = "UI/StageIcons/Map";

  std::int32_t mapCode = 1;            // the stage number
  engine::Ref<engine::Button> button;  // the icon's button
  engine::Ref<StoryWindow> storyWindow;

  void ShowStoryWindow();

  void Awake() override;
  void OnEnable() override;

  // The icon of stage `code` under `parent` at `place`, opening `window`.
  static MapIcon* Build(engine::GameObject& parent, const engine::ui::Place& place, int code, StoryWindow& window);
  static void Register(engine::ComponentRegistry& registry);

 private:
  void UpdateButton();

  platform::EventSubscription userUpdated_;
};

}  // namespace game
