/*
 * Keeps a stage's button pressable or not as the player's progress changes, and passes presses on
 * to the story window. The state is worked out afresh when the icon is enabled, when USER_UPDATED
 * arrives and at the end of Build.
 */
#include "game/screens/story_window/MapIcon.h"

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Constants.h"
#include "game/core/GameEvent.h"
#include "game/core/Managers.h"
#include "game/core/ResourcePaths.h"
#include "game/screens/ranks/ScreenArt.h"
#include "game/screens/story_window/StoryWindow.h"

namespace game {

void MapIcon::Awake() {
  userUpdated_ = platform::EventSubscription(GameEvent::USER_UPDATED, [this] { UpdateButton(); });
}

void MapIcon::OnEnable() { UpdateButton(); }

void MapIcon::UpdateButton() {
  if (Managers::Instance() == nullptr || !button) return;
  // The MAX_MAP limit also holds for a beta client, which IsUnlocked lets through for any stage.
  // With two stages cleared, IsUnlocked passes stage 3 and refuses stage 4.
  button->interactable = mapCode <= Constants::MAX_MAP && StoryWindow::IsUnlocked(mapCode);
}

void MapIcon::ShowStoryWindow() {
  if (storyWindow) storyWindow->Show(mapCode);
}

MapIcon* MapIcon::Build(engine::GameObject& parent, const engine::ui::Place& place, int code, StoryWindow& window) {
  const std::string displayCode = StoryMapCode::DisplayCode(code);
  engine::Button* iconButton = engine::ui::CreateButton(parent, "Map" + displayCode, place, displayCode);
  if (auto* label = iconButton->GetComponentInChildren<engine::Text>()) label->bold = true;
  // Without art the button keeps the look CreateButton gave it.
  if (auto art = screens::FindArt(parent.GetEngine(), std::string(ART_PREFIX) + displayCode)) {
    if (auto* picture = iconButton->GetComponent<engine::Image>()) {
      picture->sprite = art;
      picture->color = engine::Color::White();
    }
  }
  auto* icon = iconButton->gameObject().AddComponent<MapIcon>();
  icon->mapCode = code;
  icon->button = iconButton;
  icon->storyWindow = &window;
  iconButton->onClick.AddListener([icon] { icon->ShowStoryWindow(); });
  // The button is assigned only after AddComponent, so an UpdateButton run during that call would
  // have returned early.
  icon->UpdateButton();
  return icon;
}

void MapIcon::Register(engine::ComponentRegistry& registry) {
  registry.Register<MapIcon>("MapIcon",
                             [](engine::FieldList<MapIcon>& fields) { fields.Add("mapCode", &MapIcon::mapCode); });
}

}  // namespace game
