/*
 * Shows a badge on a button from a flag in the settings store and removes it once the store
 * reports the skin tab. Attach builds the badge hidden, Start decides a single time whether to
 * reveal it, and Update polls the store until the tab value ends the component's life.
 */
#include "game/screens/inventory/SkinIndicator.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"
#include "game/core/Managers.h"

namespace game {

namespace {
constexpr float BADGE_SIZE = 70.0f;  // canvas units
}  // namespace

void SkinIndicator::Start() {
  SettingManager* settings = Managers::CurrentSetting();
  if (Child && settings != nullptr && settings->IsSkinRewarded) Child->SetActive(true);
}

void SkinIndicator::Update() {
  SettingManager* settings = Managers::CurrentSetting();
  if (settings == nullptr || settings->Tab != 1) return;
  settings->IsSkinRewarded = false;
  settings->Tab = 0;
  // The badge is an object of its own, so destroying the component alone would leave it on the
  // button. Destroy(this) removes the indicator, not the button.
  if (Child) engine::Destroy(Child.Get());
  engine::Destroy(this);
}

SkinIndicator* SkinIndicator::Attach(engine::GameObject& button) {
  engine::Image* badge = engine::ui::CreateImage(
      button, "SkinBadge", {{1.0f, 1.0f}, {-BADGE_SIZE / 3.0f, -BADGE_SIZE / 3.0f}, {BADGE_SIZE, BADGE_SIZE}},
      engine::Color::FromBytes(230, 60, 60));
  badge->raycastTarget = false;
  engine::ui::CreateText(badge->gameObject(), "Text", {{0.5f, 0.5f}, {}, {BADGE_SIZE, BADGE_SIZE}}, "N", 48)->bold =
      true;
  badge->gameObject().SetActive(false);
  // Child is set only after the component exists, so Start must run later than this call, or it
  // would find no badge to show.
  auto* indicator = button.AddComponent<SkinIndicator>();
  indicator->Child = &badge->gameObject();
  return indicator;
}

void SkinIndicator::Register(engine::ComponentRegistry& registry) {
  registry.Register<SkinIndicator>("SkinIndicator", [](engine::FieldList<SkinIndicator>&) {});
}

}  // namespace game
