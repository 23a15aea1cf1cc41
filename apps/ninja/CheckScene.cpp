/*
 * Builds one scene that puts the renderer, the widgets and the game's controls side by side, to be
 * judged by eye. Registering stores a builder with the options; when the scene is loaded, it
 * places the bootstrap, then the world with its camera, then a canvas of texts and widgets, and
 * last a higher canvas with the controls. Small components defined here keep parts of it moving or
 * stand in for what a real room would supply. The scattered sprites come from a fixed seed, so the
 * same options give the same picture.
 */
#include "apps/ninja/CheckScene.h"

#include <cmath>
#include <random>
#include <string>
#include <string_view>

#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/FollowCamera.h"
#include "engine/render/LightningEffect.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderModule.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/text/RichText.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIBuilder.h"
#include "game/character/ChatPanel.h"
#include "game/character/ControlsBuilder.h"
#include "game/character/GameController.h"
#include "game/core/CameraHelper.h"
#include "game/core/CircleBar.h"
#include "game/core/CoreContent.h"
#include "game/core/LoadingCircle.h"
#include "platform/localization/Localization.h"
#include "platform/toast/Toast.h"

namespace apps {
namespace {

// The scene's sample texts, from the locale table like every text on screen.
std::string T(std::string_view key) { return platform::Localization::Get(key); }

using engine::Color;
using engine::Vec2;
using engine::Vec3;
using engine::ui::Place;

// The sprite sheet; a single sprite is named by appending "#" and its name, as in
// "ui/CheckSprites#Ninja".
constexpr const char* SHEET = "ui/CheckSprites";

// Walks back and forth along x, facing where it goes.
class Patrol : public engine::Component {
 public:
  float from = -3.0f, to = 3.0f;  // world units
  float speed = 1.5f;             // world units per second
  // The step is speed times frame time: 1.5 units a second at 60 frames a second moves 0.025
  // units. The turn comes after a limit has been passed, so the object may stand slightly outside
  // the range for a frame. Without a sprite on the object it still walks.
  void Update() override {
    Vec3 at = transform().Position();
    at.x += speed * direction_ * engine::Time::DeltaTime();
    if (at.x > to || at.x < from) direction_ = -direction_;
    transform().SetPosition(at);
    // Mirrors the sprite instead of giving the object a negative scale, so children such as the
    // name tag are not mirrored with it.
    if (auto* sprite = GetComponent<engine::SpriteRenderer>()) sprite->flipX = direction_ < 0.0f;
  }

 private:
  float direction_ = 1.0f;
};

// Stands for a room's chat box, so the controls keep their chat button: the button puts the
// focus on the input field it sits on.
class CheckChatBox : public engine::Component, public game::IChatPanel {
 public:
  void FocusChat() override {
    // Looks for the field on its own object, so this component has to be added to the input field
    // itself; anywhere else it does nothing.
    if (auto* field = GetComponent<engine::InputField>()) field->ActivateInputField();
  }
};

// Fades its sprite out and in again through the material's dissolve amount.
class DissolveLoop : public engine::Component {
 public:
  void Update() override {
    phase_ += engine::Time::DeltaTime();
    if (auto* sprite = GetComponent<engine::SpriteRenderer>()) {
      // Half a sine plus a half keeps the amount between 0 and 1. With the phase multiplied by
      // 1.5, a full cycle takes 2π / 1.5, about 4.2 seconds.
      sprite->material.SetFloat(engine::Material::DISSOLVE_AMOUNT, 0.5f + 0.5f * std::sin(phase_ * 1.5f));
    }
  }
  // In seconds. Starting at 0.7 gives an amount of about 0.93 at first: sin(1.05) is 0.87, and 0.5
  // + 0.5 × 0.87 is 0.93.
  float phase_ = 0.7f;
};

// Makes an object at the top level with one sprite from the sheet. The renderer is returned rather
// than the object, so callers can set colour or mirroring directly and reach the object through
// it.
engine::SpriteRenderer* Sprite(engine::Engine& engine, const char* name, const std::string& sprite, Vec3 at,
                               int sortingOrder = 0) {
  engine::GameObject* object = engine.CreateObject(name);
  object->transform().SetPosition(at);
  auto* renderer = object->AddComponent<engine::SpriteRenderer>();
  renderer->spritePath = std::string(SHEET) + "#" + sprite;
  renderer->sortingOrder = sortingOrder;
  return renderer;
}

// A stage 5 units wide and 9 high (the portrait view is about 4.4 x 9): a floor of tiles, a
// platform and the confining outline the camera keeps to.
engine::GameObject* BuildMap(engine::Engine& engine) {
  // The parent of everything in the stage; tiles and sky are its children and take their places
  // relative to it.
  engine::GameObject* map = engine.CreateObject("TestMap");
  auto* outline = map->AddComponent<engine::PolygonCollider2D>();
  // The corners span x from -2.5 to 2.5 and y from -3 to 6, which is the 5 by 9 of the stage.
  outline->SetPoints({{-2.5f, -3.0f}, {2.5f, -3.0f}, {2.5f, 6.0f}, {-2.5f, 6.0f}});
  outline->SetTrigger(true);
  engine::GameObject* sky = engine.CreateObject("Sky", &map->transform());
  sky->transform().SetLocalPosition({0.0f, 1.5f, 5.0f});
  auto* background = sky->AddComponent<engine::SpriteRenderer>();
  background->texturePath = "ui/sky.png";
  background->pixelsPerUnit = 1.0f;
  // At one pixel per unit the picture is as many units large as it has pixels, so dividing by 64
  // and 256 brings a 64 by 256 picture to 5 by 9. Its centre at y = 1.5 is the middle of the
  // outline, halfway between -3 and 6.
  sky->transform().SetLocalScale({5.0f / 64.0f, 9.0f / 256.0f});
  background->sortingOrder = -100;
  // Centres run from -2.8 to 2.8 in steps of 0.8, the same as the tile scale. The row reaches past
  // both sides of the outline, so no gap shows at the edges.
  for (int i = 0; i < 8; ++i) {
    engine::GameObject* tile = engine.CreateObject("Tile", &map->transform());
    tile->transform().SetLocalPosition({-2.8f + 0.8f * static_cast<float>(i), -2.6f, 0.0f});
    tile->transform().SetLocalScale({0.8f, 0.8f});
    tile->AddComponent<engine::SpriteRenderer>()->spritePath = std::string(SHEET) + "#Tile";
  }
  // Centres at x = -1.6, -1.0 and -0.4. The mirrored, tinted and faded ninjas in BuildWorld use
  // the same three x values, so moving the platform means moving them too.
  for (int i = 0; i < 3; ++i) {
    engine::GameObject* tile = engine.CreateObject("Platform", &map->transform());
    tile->transform().SetLocalPosition({-1.6f + 0.6f * static_cast<float>(i), -0.6f, 0.0f});
    tile->transform().SetLocalScale({0.6f, 0.6f});
    tile->AddComponent<engine::SpriteRenderer>()->spritePath = std::string(SHEET) + "#Tile";
  }
  return map;
}

// Scales the sprite's object and hands the same renderer back, so it can wrap a call to Sprite and
// still have a property set on the result.
engine::SpriteRenderer* Small(engine::SpriteRenderer* sprite, float scale) {
  sprite->transform().SetLocalScale({scale, scale});
  return sprite;
}

void BuildWorld(engine::Engine& engine, const CheckSceneOptions& options) {
  engine.OwnedModule<engine::RenderModule>().clearColor = Color::FromBytes(30, 34, 44);
  // Made first because the camera set-up at the end of this function needs the map.
  engine::GameObject* map = BuildMap(engine);

  // The world band between the widgets and the controls runs from about y = -0.5 to 2.
  engine::SpriteRenderer* ninja = Small(Sprite(engine, "Ninja", "Ninja", {0.0f, -2.2f, 0.0f}, 5), 0.7f);
  auto* patrol = ninja->gameObject().AddComponent<Patrol>();
  // A shorter and slower walk than the defaults: 1.2 units at 0.6 units a second, so two seconds
  // from one end to the other.
  patrol->from = -0.6f;
  patrol->to = 0.6f;
  patrol->speed = 0.6f;
  Small(Sprite(engine, "NinjaMirrored", "Ninja", {-1.6f, -0.3f, 0.0f}), 0.6f)->flipX = true;
  Small(Sprite(engine, "NinjaTinted", "Ninja", {-1.0f, -0.3f, 0.0f}), 0.6f)->color = Color::FromBytes(255, 110, 110);
  Small(Sprite(engine, "NinjaFaded", "Ninja", {-0.4f, -0.3f, 0.0f}), 0.6f)->color = Color(1.0f, 1.0f, 1.0f, 0.45f);
  Small(Sprite(engine, "NinjaBig", "Ninja", {1.6f, -0.5f, 0.0f}), 1.0f);
  engine::SpriteRenderer* kunai = Small(Sprite(engine, "Kunai", "Kunai", {0.4f, 1.4f, 0.0f}), 0.8f);
  kunai->transform().SetRotation(30.0f);
  // Sorting order: the star is drawn over the crate it overlaps although it was made later
  // with a higher order, and the crate over the sky.
  Small(Sprite(engine, "Crate", "Crate", {1.3f, 1.3f, 0.0f}, 2), 0.6f);
  Small(Sprite(engine, "Star", "Star", {1.6f, 1.55f, 0.0f}, 3), 0.6f);
  engine::SpriteRenderer* boss = Small(Sprite(engine, "Boss", "Boss", {0.6f, -0.3f, 0.0f}), 0.5f);
  boss->gameObject().AddComponent<DissolveLoop>();

  engine::GameObject* sparks = engine.CreateObject("Sparks");
  sparks->transform().SetPosition({-1.3f, 1.2f, 0.0f});
  auto* emitter = sparks->AddComponent<engine::ParticleSystem>();
  emitter->startColor = Color::FromBytes(255, 220, 90);
  // The same kind of warm colour with no opacity left, so the sparks fade out instead of vanishing
  // at the end of their life.
  emitter->endColor = Color::FromBytes(255, 80, 40, 0);
  // With a lifetime of one second, this rate keeps about 25 steadily emitted sparks in view at a
  // time.
  emitter->emissionRate = 25.0f;
  emitter->startSpeed = 0.8f;
  emitter->gravity = 0.6f;
  emitter->startLifetime = 1.0f;
  emitter->startSize = 0.12f;
  emitter->bursts = {{0.0f, 15.0f}};
  emitter->sortingOrder = 6;

  engine::GameObject* bolt = engine.CreateObject("Bolt");
  bolt->transform().SetPosition({-0.2f, 1.0f, 0.0f});
  auto* lightning = bolt->AddComponent<engine::LightningEffect>();
  lightning->startPoint = {0.0f, 1.0f};
  lightning->endPoint = {0.2f, -1.0f};
  lightning->jitter = 0.15f;
  lightning->width = 0.04f;
  lightning->glowWidth = 0.14f;
  // Orders in this scene climb from the sky at -100 over tiles at 0 and the walking ninja at 5 to
  // the sparks at 6, this bolt at 7 and the name tag at 20.
  lightning->sortingOrder = 7;

  // A name tag on a world canvas: the player's own text, tags and all.
  engine::GameObject* tag = engine.CreateObject("NameTag", &ninja->transform());
  tag->transform().SetLocalPosition({0.0f, 1.85f, 0.0f});
  // One canvas unit becomes 0.01 of the ninja's units, and the ninja is itself scaled by 0.7. The
  // 300 by 60 canvas is thus about 2.1 by 0.42 world units, and its offset of 1.85 comes to about
  // 1.3.
  tag->transform().SetLocalScale({0.01f, 0.01f});
  tag->AddComponent<engine::RectTransform>()->sizeDelta = {300.0f, 60.0f};
  auto* tagCanvas = tag->AddComponent<engine::Canvas>();
  tagCanvas->renderMode = engine::CanvasRenderMode::WorldSpace;
  tagCanvas->sortingOrder = 20;
  // Made empty and filled through SetLiteral below, while the interface's own texts are passed to
  // CreateText directly.
  engine::Text* name = engine::ui::CreateText(*tag, "Name", {}, "", 30, Color::White());
  name->GetComponent<engine::RectTransform>()->Stretch();
  name->SetLiteral(T("check_name"));

  // A fixed seed, so runs with the same number of extra sprites can be compared with each other.
  std::minstd_rand random(17);
  std::uniform_real_distribution<float> x(-2.2f, 2.2f), y(-2.5f, 5.5f), turn(0.0f, 360.0f);
  const char* kinds[] = {"Star", "Kunai", "Crate"};
  for (int i = 0; i < options.extraSprites; ++i) {
    // The braces matter: they evaluate x before y, whereas the order of function arguments is not
    // fixed, and swapping the two draws would change the layout.
    engine::SpriteRenderer* extra = Sprite(engine, "Extra", kinds[i % 3], {x(random), y(random), 0.0f}, 1);
    // Even sprites stay upright and draw no angle. With three kinds in turn, each kind appears
    // both upright and turned within six sprites: the star is upright at 0 and turned at 3.
    extra->transform().SetRotation(i % 2 == 0 ? 0.0f : turn(random));
    extra->transform().SetLocalScale({0.4f, 0.4f});
  }

  engine::GameObject* cameraObject = engine.CreateObject("Main Camera");
  cameraObject->transform().SetPosition({0.0f, 0.0f, -10.0f});
  cameraObject->AddComponent<engine::Camera>();
  auto* follow = cameraObject->AddComponent<engine::FollowCamera>();
  follow->target = &ninja->gameObject();
  game::CameraHelper::SetUpMapCamera(*follow, *map, false);
  // Comes after the target and the map are set, so the camera starts at its place instead of
  // travelling there in the first frames.
  follow->SnapToTarget();
}

void BuildTexts(engine::GameObject& canvas) {
  // Positions count from the anchor to the element's middle: 90 below the top edge with a height
  // of 180 puts the header flush with the top.
  engine::Image* header = engine::ui::CreateImage(canvas, "Header", {{0.5f, 1.0f}, {0.0f, -90.0f}, {1440.0f, 180.0f}},
                                                  Color::FromBytes(12, 16, 28, 230));
  engine::ui::CreateText(header->gameObject(), "Title", {{0.5f, 0.5f}, {}, {1400.0f, 160.0f}}, T("check_title"), 70);
  // The left column: 365 from the left with a width of 690 covers 20 to 710. Elements below it
  // reuse the 365, so the column is shifted by changing them together.
  engine::Image* panel = engine::ui::CreateImage(
      canvas, "MessagePanel", {{0.0f, 1.0f}, {365.0f, -480.0f}, {690.0f, 560.0f}}, Color::FromBytes(10, 14, 24, 200));
  engine::ui::CreateText(panel->gameObject(), "Message", {{0.5f, 0.5f}, {}, {650.0f, 540.0f}}, T("check_message"), 60);
  engine::ui::CreateText(canvas, "Styles", {{0.0f, 1.0f}, {365.0f, -820.0f}, {690.0f, 90.0f}}, T("check_styles"), 48);
}

void BuildWidgets(engine::GameObject& canvas) {
  // The middle of the right column, measured back from the right edge. A width of 640 leaves 45
  // units to that edge.
  const float x = -365.0f;
  engine::ui::CreateButton(canvas, "Button", {{1.0f, 1.0f}, {x, -270.0f}, {640.0f, 100.0f}}, T("check_button"));
  engine::GameObject* toggles =
      engine::ui::CreateElement(canvas, "Toggles", {{1.0f, 1.0f}, {x, -390.0f}, {640.0f, 90.0f}});
  auto* group = toggles->AddComponent<engine::ToggleGroup>();
  // The layout places the toggles side by side; their own places are identical, so without it they
  // would lie on top of each other. Two of 300 and a gap of 20 take 620 of the 640.
  auto* layout = toggles->AddComponent<engine::HorizontalLayoutGroup>();
  layout->spacing = 20.0f;
  // Both toggles join one group and just this one starts on, so the group begins with a single
  // choice.
  engine::ui::CreateToggle(*toggles, "Solo", {{0.5f, 0.5f}, {}, {300.0f, 80.0f}}, T("check_solo"), true)
      ->SetGroup(group);
  engine::ui::CreateToggle(*toggles, "Team", {{0.5f, 0.5f}, {}, {300.0f, 80.0f}}, T("check_team"), false)
      ->SetGroup(group);
  engine::ui::CreateDropdown(canvas, "Dropdown", {{1.0f, 1.0f}, {x, -510.0f}, {640.0f, 100.0f}},
                             {T("check_racing"), T("check_survival")});
  engine::ui::CreateSlider(canvas, "Slider", {{1.0f, 1.0f}, {x, -620.0f}, {600.0f, 30.0f}}, 0.0f, 1.0f, 0.65f);
  engine::InputField* field = engine::ui::CreateInputField(
      canvas, "Nickname", {{1.0f, 1.0f}, {x, -730.0f}, {640.0f, 100.0f}}, T("check_nickname_hint"));
  // Sets the sample name without raising the field's change notification, as nobody has typed
  // anything.
  field->SetTextWithoutNotify(T("check_name"));
  field->gameObject().AddComponent<CheckChatBox>();

  engine::ScrollRect* scroll =
      engine::ui::CreateScrollView(canvas, "RoomList", {{0.0f, 1.0f}, {365.0f, -1070.0f}, {690.0f, 380.0f}});
  // Eight rows of 80 need at least 640 units in a view 380 high, so there is something to scroll.
  for (int i = 1; i <= 8; ++i) {
    engine::Button* row = engine::ui::CreateButton(
        engine::ui::ScrollContent(*scroll), "Room", {{0.5f, 0.5f}, {}, {600.0f, 80.0f}},
        platform::Localization::Format("check_room", {std::to_string(i)}), Color::FromBytes(60, 80, 120));
    (void)row;
  }
  // Set after the rows are in, because a normalised position is relative to the height of the
  // content.
  scroll->SetVerticalNormalizedPosition(1.0f);

  engine::Image* grid = engine::ui::CreateImage(canvas, "Grid", {{1.0f, 1.0f}, {x, -990.0f}, {640.0f, 220.0f}},
                                                Color::FromBytes(10, 14, 24, 160));
  auto* cells = grid->gameObject().AddComponent<engine::GridLayoutGroup>();
  // Six cells and five gaps take 600 of the width, and a seventh would need 702, so the twelve
  // cells form two rows. These are 192 high and, with the padding of 10, fit the 220 of the panel.
  cells->cellSize = {90.0f, 90.0f};
  cells->spacing = {12.0f, 12.0f};
  cells->paddingLeft = cells->paddingTop = 10.0f;
  cells->childAlignment = engine::TextAnchor::MiddleCenter;
  for (int i = 0; i < 12; ++i) {
    // Red rises from 0.3 to 0.85 while blue falls from 0.9 to 0.35, so the order in which the
    // layout fills its cells can be seen.
    engine::ui::CreateImage(grid->gameObject(), "Cell", {},
                            Color(0.3f + 0.05f * static_cast<float>(i), 0.5f, 0.9f - 0.05f * static_cast<float>(i)));
  }

  // A group at half opacity that takes no touches.
  engine::GameObject* faded =
      engine::ui::CreateElement(canvas, "FadedGroup", {{1.0f, 1.0f}, {x, -1170.0f}, {640.0f, 100.0f}});
  auto* fade = faded->AddComponent<engine::CanvasGroup>();
  fade->alpha = 0.5f;
  fade->blocksRaycasts = false;
  engine::ui::CreateButton(*faded, "FadedButton", {{0.5f, 0.5f}, {}, {640.0f, 100.0f}}, T("check_faded"),
                           Color::FromBytes(200, 90, 160));

  // Loading spinner, radial progress and an energy bar.
  engine::Image* spinner =
      engine::ui::CreateImage(canvas, "Loading", {{0.0f, 1.0f}, {110.0f, -1340.0f}, {130.0f, 130.0f}},
                              Color::FromBytes(140, 200, 255), "ui/spinner.png");
  spinner->gameObject().AddComponent<game::LoadingCircle>();
  engine::Image* progress =
      engine::ui::CreateImage(canvas, "Progress", {{0.0f, 1.0f}, {290.0f, -1340.0f}, {140.0f, 140.0f}},
                              Color::FromBytes(120, 230, 140), "ui/ring.png");
  progress->type = engine::ImageType::Filled;
  progress->fillOrigin = 2;
  progress->gameObject().AddComponent<game::CircleBar>()->Value = 0.7f;
  engine::ui::CreateImage(canvas, "EnergyBack", {{0.0f, 1.0f}, {660.0f, -1340.0f}, {560.0f, 50.0f}},
                          Color::FromBytes(50, 20, 20));
  // Has the same place and size as the dark image before it, which shows through wherever the bar
  // is not filled. Change both together.
  engine::Image* energy = engine::ui::CreateImage(canvas, "Energy", {{0.0f, 1.0f}, {660.0f, -1340.0f}, {560.0f, 50.0f}},
                                                  Color::FromBytes(240, 70, 60));
  energy->type = engine::ImageType::Filled;
  energy->fillMethod = engine::FillMethod::Horizontal;
  auto* bar = energy->gameObject().AddComponent<game::EnergyBar>();
  // The image is assigned before UpdateEnergy, so the bar has something to fill when the value
  // comes in.
  bar->Bar = energy;
  bar->UpdateEnergy(0.4f);
}

void BuildFullScreenGrid(engine::GameObject& canvas) {
  engine::GameObject* cover = engine::ui::CreateStretched(canvas, "FullScreenGrid");
  auto* grid = cover->AddComponent<engine::GridLayoutGroup>();
  grid->cellSize = {170.0f, 150.0f};
  grid->spacing = {10.0f, 10.0f};
  grid->childAlignment = engine::TextAnchor::MiddleCenter;
  // Eight columns of 170 with seven gaps of 10 are 1430 wide, just inside the header's 1440;
  // eighteen rows of 150 with their gaps are 2870 high. The count has to change along with the
  // cell size.
  for (int i = 0; i < 8 * 18; ++i) {
    engine::ui::CreateButton(*cover, "Cell", {}, std::to_string(i + 1), Color::FromBytes(60, 90, 150, 150));
  }
}

void BuildScene(engine::Engine& engine, const CheckSceneOptions& options) {
  engine.Instantiate(game::BOOTSTRAP_TEMPLATE);
  BuildWorld(engine, options);
  engine::Canvas* screen = engine::ui::CreateCanvas(engine, "CheckCanvas", 0);
  BuildTexts(screen->gameObject());
  BuildWidgets(screen->gameObject());
  if (options.fullScreenUi) BuildFullScreenGrid(screen->gameObject());

  // Order 10 against the 0 of the first canvas puts the controls above the widgets, and above the
  // full-screen grid when that is on.
  engine::Canvas* controlsCanvas = engine::ui::CreateCanvas(engine, "ControlsCanvas", 10);
  game::GameController* controller = game::BuildControls(controlsCanvas->gameObject());
  game::BuildKeySettingWindow(controlsCanvas->gameObject(), *controller);
  // Two weapons and a reload timer of 0.6 give the controls something to show, as no game is
  // running to set them.
  controller->SetWeaponCount(2);
  controller->UpdateWeaponReloadTimer(0.6f);

  platform::Toast::Show(T("check_loaded"));
  // A second toast straight after the first, so that two are up together and their stacking shows.
  platform::Toast::Show(T("check_toasts"));
}

}  // namespace

void RegisterCheckScene(engine::Engine& engine, CheckSceneOptions options) {
  // The options are captured by copy because the builder runs later, when this function's argument
  // is gone. The name is copied into a string from its view.
  engine.Scenes().Register(std::string(CHECK_SCENE), [options](engine::Engine& e) { BuildScene(e, options); });
}

}  // namespace apps
