/*
 * Shared helpers for screens: they recognise the sentinel leaderboard row, test for interface
 * elements under the pointer, empty or re-lay containers, and attach localization keys to texts.
 * They keep no state of their own, and the label and placeholder variants both end in Localize.
 */
#include "game/core/UIHelper.h"

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LocalizedText.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "game/core/Deployment.h"

namespace game {

const std::string& UIHelper::END_PLAYER_ID() { return Deployment::Values().endPlayerId; }

// The emptiness test matters: with no sentinel configured, a row with an empty id would otherwise
// match.
bool UIHelper::IsEndData(std::string_view id) { return !END_PLAYER_ID().empty() && id == END_PLAYER_ID(); }

bool UIHelper::IsPointerOverUIObject() {
  engine::Engine* running = engine::Engine::CurrentOrNull();
  if (running == nullptr) return false;
  engine::UISystem* system = engine::UISystem::Find(*running);
  if (system == nullptr) return false;
  return !system->RaycastAll(running->Input().MousePosition()).empty();
}

void UIHelper::removeAllChildren(engine::GameObject& object) {
  // Copied first, so the loop does not depend on the live child list.
  const std::vector<engine::Transform*> children = object.transform().Children();
  for (engine::Transform* child : children) engine::Destroy(&child->gameObject());
}

// Leaves the group enabled, even if it was disabled before.
void UIHelper::ForceRefreshLayoutGroup(engine::LayoutGroup& layout) {
  engine::Canvas::ForceUpdateCanvases();
  layout.SetEnabled(false);
  layout.SetEnabled(true);
  engine::Canvas::ForceUpdateCanvases();
}

engine::Text& UIHelper::Localize(engine::Text& text, std::string key, std::vector<std::string> arguments) {
  // Reuses an existing LocalizedText, so repeated calls change its key instead of stacking
  // components.
  auto* localized = text.GetComponent<engine::LocalizedText>();
  if (localized == nullptr) localized = text.gameObject().AddComponent<engine::LocalizedText>();
  localized->SetKey(std::move(key), std::move(arguments));
  return text;
}

void UIHelper::LocalizePlaceholder(engine::InputField& field, std::string key) {
  if (auto* hint = dynamic_cast<engine::Text*>(field.placeholder.Get())) Localize(*hint, std::move(key));
}

// The element needs a Text to find, as the result is dereferenced at once.
engine::Text& UIHelper::LocalizeLabel(engine::Component& element, std::string key) {
  return Localize(*element.GetComponentInChildren<engine::Text>(true), std::move(key));
}

}  // namespace game
