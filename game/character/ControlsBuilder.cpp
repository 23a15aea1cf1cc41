#include "game/character/ControlsBuilder.h"

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIBuilder.h"
#include "game/character/ControlNames.h"
#include "game/character/DirectionalKey.h"
#include "game/character/FixedJoystick.h"
#include "game/character/GameButton.h"
#include "game/character/GameController.h"
#include "game/character/KeySettingWindow.h"
#include "game/character/WeaponButton.h"
#include "game/core/CircleBar.h"
#include "game/core/UIHelper.h"

namespace game {
namespace {

using engine::Color;
using engine::ui::Place;

// Generated art (tools/ui_art).
constexpr const char* BUTTON_ART = "ui/button.png";
constexpr const char* JOYSTICK_ART = "ui/joystick.png";
constexpr const char* HANDLE_ART = "ui/handle.png";
constexpr const char* RING_ART = "ui/ring.png";

// Centres the icon by anchors that span `fraction` of the button: 0.55 gives anchors from 0.225 to
// 0.775. Being relative, they keep the icon in proportion when SetSize changes the button.
engine::GameObject* Icon(engine::GameObject& button, const char* art, float fraction) {
  engine::GameObject* icon = engine::ui::CreateStretched(button, "Icon");
  auto* rect = icon->GetComponent<engine::RectTransform>();
  rect->anchorMin = {0.5f - fraction * 0.5f, 0.5f - fraction * 0.5f};
  rect->anchorMax = {0.5f + fraction * 0.5f, 0.5f + fraction * 0.5f};
  auto* image = icon->AddComponent<engine::Image>();
  image->texturePath = art;
  // Leaves pointer hits to the button face underneath, which carries the handlers.
  image->raycastTarget = false;
  image->preserveAspect = true;
  return icon;
}

template <class T>
T* RoundButton(engine::GameObject& parent, std::string_view name, const char* icon, Color color) {
  engine::Image* face =
      engine::ui::CreateImage(parent, std::string(name), {{0.5f, 0.5f}, {}, {300.0f, 300.0f}}, color, BUTTON_ART);
  Icon(face->gameObject(), icon, 0.55f);
  return face->gameObject().AddComponent<T>();
}

}  // namespace

GameController* BuildControls(engine::GameObject& canvas) {
  engine::GameObject* root = engine::ui::CreateStretched(canvas, "GameController");
  engine::GameObject* controls = engine::ui::CreateElement(*root, "Controls", {{0.5f, 0.14f}, {}, {0.0f, 0.0f}});

  // The joystick.
  engine::Image* base = engine::ui::CreateImage(*controls, std::string(ControlNames::JOYSTICK),
                                                {{0.5f, 0.5f}, {}, {630.0f, 630.0f}}, Color::White(), JOYSTICK_ART);
  engine::Image* knob = engine::ui::CreateImage(base->gameObject(), std::string(ControlNames::HANDLE),
                                                {{0.5f, 0.5f}, {}, {157.5f, 157.5f}}, Color::White(), HANDLE_ART);
  knob->raycastTarget = false;
  base->gameObject().AddComponent<FixedJoystick>();

  // The two keys, each half of their group.
  engine::GameObject* keys = engine::ui::CreateElement(*controls, std::string(ControlNames::DIRECTIONAL_KEY),
                                                       {{0.5f, 0.5f}, {}, {630.0f, 630.0f}});
  const std::pair<std::string_view, const char*> sides[2] = {{ControlNames::LEFT, "ui/arrow_left.png"},
                                                             {ControlNames::RIGHT, "ui/arrow_right.png"}};
  for (int i = 0; i < 2; ++i) {
    engine::Image* key =
        engine::ui::CreateImage(*keys, std::string(sides[i].first), {}, Color::FromBytes(235, 235, 245), BUTTON_ART);
    auto* rect = key->GetComponent<engine::RectTransform>();
    rect->anchorMin = {0.5f * static_cast<float>(i), 0.25f};
    rect->anchorMax = {0.5f * static_cast<float>(i + 1), 0.75f};
    rect->sizeDelta = {-20.0f, 0.0f};
    key->preserveAspect = true;
    Icon(key->gameObject(), sides[i].second, 0.5f);
    key->gameObject().AddComponent<GameButton>();
  }
  keys->AddComponent<DirectionalKey>();

  RoundButton<GameButton>(*controls, ControlNames::SLIDE, "ui/icon_slide.png", Color::FromBytes(120, 200, 255));
  RoundButton<GameButton>(*controls, ControlNames::JUMP, "ui/icon_jump.png", Color::FromBytes(130, 230, 140));
  auto* weapon =
      RoundButton<WeaponButton>(*controls, ControlNames::WEAPON, "ui/icon_weapon.png", Color::FromBytes(255, 170, 90));
  engine::Image* reload =
      engine::ui::CreateImage(weapon->gameObject(), "Circle", {}, Color::FromBytes(255, 240, 120), RING_ART);
  reload->GetComponent<engine::RectTransform>()->Stretch();
  reload->type = engine::ImageType::Filled;
  reload->fillMethod = engine::FillMethod::Radial360;
  reload->fillOrigin = 2;
  reload->raycastTarget = false;
  reload->gameObject().AddComponent<CircleBar>()->Value = 1.0f;
  engine::Text* number = engine::ui::CreateText(weapon->gameObject(), "Number", {{0.78f, 0.22f}, {}, {130.0f, 110.0f}},
                                                "3", 90, Color::White());
  number->bold = true;
  RoundButton<GameButton>(*controls, ControlNames::CHAT, "ui/icon_chat.png", Color::FromBytes(240, 240, 240));

  return root->AddComponent<GameController>();
}

KeySettingWindow* BuildKeySettingWindow(engine::GameObject& canvas, GameController& controller) {
  engine::GameObject* window = engine::ui::CreateStretched(canvas, "KeySettingWindow");
  window->SetActive(false);
  engine::Image* panel = engine::ui::CreateImage(*window, "Panel", {{0.5f, 1.0f}, {0.0f, -330.0f}, {1360.0f, 560.0f}},
                                                 Color::FromBytes(15, 20, 35, 225));
  engine::GameObject& box = panel->gameObject();
  UIHelper::Localize(*engine::ui::CreateText(box, "Title", {{0.5f, 1.0f}, {0.0f, -70.0f}, {1200.0f, 100.0f}}, "", 70),
                     "key_setting");
  engine::Toggle* toggle = engine::ui::CreateToggle(
      box, "JoystickToggle", {{0.0f, 1.0f}, {330.0f, -190.0f}, {560.0f, 90.0f}}, "joystick", true);
  UIHelper::LocalizeLabel(*toggle, "joystick");
  UIHelper::Localize(
      *engine::ui::CreateText(box, "AlphaLabel", {{0.0f, 1.0f}, {840.0f, -190.0f}, {300.0f, 90.0f}}, "", 54),
      "transparency");
  engine::Slider* slider = engine::ui::CreateSlider(
      box, "AlphaSlider", {{0.0f, 1.0f}, {1000.0f, -300.0f}, {560.0f, 30.0f}}, 0.0f, 1.0f, 0.8f);
  engine::Button* reset = engine::ui::CreateButton(
      box, "ResetButton", {{0.0f, 0.0f}, {330.0f, 90.0f}, {480.0f, 110.0f}}, "reset", Color::FromBytes(200, 80, 80));
  UIHelper::LocalizeLabel(*reset, "reset");
  engine::Button* close = engine::ui::CreateButton(
      box, "CloseButton", {{1.0f, 0.0f}, {-330.0f, 90.0f}, {480.0f, 110.0f}}, "close", Color::FromBytes(80, 120, 200));
  UIHelper::LocalizeLabel(*close, "close");
  auto* editor = window->AddComponent<KeySettingWindow>();
  editor->canvasRect = canvas.GetComponent<engine::RectTransform>();
  editor->joyStick = toggle;
  editor->slider = slider;
  editor->gameController = &controller;
  reset->onClick.AddListener([editor] { editor->Reset(); });
  close->onClick.AddListener([editor] { editor->Hide(); });
  return editor;
}

}  // namespace game
