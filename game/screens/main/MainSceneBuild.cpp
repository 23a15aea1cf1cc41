#include "game/screens/main/MainSceneBuild.h"

#include <array>
#include <string>

#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LocalizedText.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"
#include "game/core/CameraHelper.h"
#include "game/core/CoreContent.h"
#include "game/core/LoadingCircle.h"
#include "game/core/ResourcePaths.h"
#include "game/core/UIHelper.h"
#include "game/screens/common/WindowStyle.h"
#include "game/screens/inventory/InventoryWindow.h"
#include "game/screens/inventory/SkinIndicator.h"
#include "game/screens/main/FloatButtons.h"
#include "game/screens/main/MainBackground.h"
#include "game/screens/main/MainScene.h"
#include "game/screens/main/SettingWindow.h"
#include "game/screens/main/TopBar.h"
#include "game/screens/ranks/ScoreWindow.h"
#include "game/screens/shop/NoSilverWindow.h"
#include "game/screens/shop/ShopWindow.h"
#include "game/screens/story_window/MapIcon.h"
#include "game/screens/story_window/StoryWindow.h"
#include "platform/localization/Localization.h"

namespace game {
namespace {

using engine::Color;
using engine::ui::Place;
using screens::WindowStyle;

const Color BACKDROP = Color::FromBytes(30, 44, 70);
const Color STRIP = Color::FromBytes(12, 16, 28, 200);
const Color BADGE = Color::FromBytes(230, 170, 60);
const Color BAR_TRACK = Color::FromBytes(40, 46, 64);
const Color BAR_FILL = Color::FromBytes(90, 200, 120);
const Color GOLD_COIN = Color::FromBytes(250, 200, 60);
const Color SILVER_COIN = Color::FromBytes(200, 210, 225);
const Color ONLINE = Color::FromBytes(220, 90, 60);

constexpr float BACKGROUND_HEIGHT = 4200.0f;  // canvas units: the tall picture that pans
constexpr float BACKGROUND_SPEED = 30.0f;     // canvas units per second
constexpr float ICON_SIZE = 260.0f;
constexpr float ROUND_BUTTON_SIZE = 250.0f;
constexpr float ROUND_ROW_Y = 330.0f;  // from the bottom, above the banner strip (160)

// Stage icon centres of a season, from the first (bottom) to the eighth (top): a path that
// winds left and right up the screen, relative to the season's box.
constexpr std::array<engine::Vec2, 8> ICON_PATH{{{-420.0f, -650.0f},
                                                 {0.0f, -464.0f},
                                                 {420.0f, -278.0f},
                                                 {0.0f, -92.0f},
                                                 {-420.0f, 94.0f},
                                                 {0.0f, 280.0f},
                                                 {420.0f, 466.0f},
                                                 {0.0f, 652.0f}}};

engine::Text* Label(engine::GameObject& parent, std::string name, const Place& place, std::string text, int size,
                    engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter, Color color = Color::White()) {
  engine::Text* label = engine::ui::CreateText(parent, std::move(name), place, std::move(text), size, color, alignment);
  label->raycastTarget = false;
  return label;
}

void BuildBackground(engine::GameObject& ui) {
  engine::Image* picture =
      engine::ui::CreateImage(ui, "Background", {{0.5f, 0.5f}, {}, {MainBackground::FRAME_WIDTH, BACKGROUND_HEIGHT}},
                              Color::FromBytes(200, 205, 220));
  picture->spritePath = "Backgrounds/Main";
  picture->raycastTarget = false;
  picture->gameObject().AddComponent<MainBackground>()->Velocity = BACKGROUND_SPEED;
}

// A currency row of the top bar: its coin and its balance.
engine::Text* Balance(engine::GameObject& bar, std::string name, float y, const char* coin, Color coinColor) {
  engine::Image* icon =
      engine::ui::CreateImage(bar, name + "Icon", {{1.0f, 0.5f}, {-540.0f, y}, {80.0f, 80.0f}}, coinColor);
  icon->spritePath = coin;
  icon->raycastTarget = false;
  return Label(bar, std::move(name), {{1.0f, 0.5f}, {-270.0f, y}, {420.0f, 90.0f}}, "0", 56,
               engine::TextAnchor::MiddleLeft, WindowStyle::GOLD_TEXT);
}

void BuildTopBar(engine::GameObject& ui) {
  engine::GameObject& bar =
      engine::ui::CreateImage(ui, "TopBar", {{0.5f, 1.0f}, {0.0f, -130.0f}, {1440.0f, 260.0f}}, STRIP)->gameObject();
  auto* top = bar.AddComponent<TopBar>();

  engine::GameObject& badge =
      engine::ui::CreateImage(bar, "LevelBadge", {{0.0f, 0.5f}, {150.0f, 0.0f}, {190.0f, 190.0f}}, BADGE,
                              "ui/button.png")
          ->gameObject();
  UIHelper::Localize(*Label(badge, "Caption", {{0.5f, 0.5f}, {0.0f, 45.0f}, {160.0f, 50.0f}}, "", 40), "level_caption");
  engine::Text* level = Label(badge, "Level", {{0.5f, 0.5f}, {0.0f, -15.0f}, {170.0f, 90.0f}}, "1", 72);
  level->bold = true;
  top->Level = level;

  engine::Button* name =
      engine::ui::CreateButton(bar, "NameButton", {{0.0f, 0.5f}, {545.0f, 45.0f}, {530.0f, 100.0f}},
                               platform::Localization::Get(TopBar::SIGN_IN), Color::FromBytes(50, 62, 96));
  name->onClick.AddListener([top] { top->TryLogin(); });
  engine::Text* nameText = CaptionOf(*name);
  nameText->fontSize = TopBar::NAME_SIZE;
  top->Name = nameText;

  engine::GameObject& track =
      engine::ui::CreateImage(bar, "LevelBar", {{0.0f, 0.5f}, {545.0f, -55.0f}, {530.0f, 56.0f}}, BAR_TRACK)
          ->gameObject();
  engine::Image* fill = engine::ui::CreateImage(track, "Scrollbar", {}, BAR_FILL);
  fill->GetComponent<engine::RectTransform>()->Stretch();
  fill->type = engine::ImageType::Filled;
  fill->fillMethod = engine::FillMethod::Horizontal;
  fill->fillOrigin = 0;
  fill->SetFillAmount(0.0f);
  fill->raycastTarget = false;
  top->Scrollbar = fill;
  engine::Text* exp = Label(track, "EXP", {}, "0 / " + std::to_string(TopBar::GetRequiredEXP(1)), 38);
  exp->GetComponent<engine::RectTransform>()->Stretch();
  top->EXP = exp;

  top->Gold = Balance(bar, "Gold", 45.0f, "Sprites/GD", GOLD_COIN);
  top->Silver = Balance(bar, "Silver", -55.0f, "Sprites/SV", SILVER_COIN);
}

void BuildSeasonHeader(engine::GameObject& ui, MainScene& scene) {
  MainScene* s = &scene;
  screens::CreateActionButton(ui, "PrevSeason", {{0.5f, 1.0f}, {-450.0f, -400.0f}, {150.0f, 150.0f}},
                              "previous_season_mark", [s] { s->PrevSeason(); });
  engine::Text* title = Label(ui, "SeasonText", {{0.5f, 1.0f}, {0.0f, -400.0f}, {600.0f, 150.0f}}, "", 88,
                              engine::TextAnchor::MiddleCenter, WindowStyle::GOLD_TEXT);
  title->bold = true;
  auto* seasonText = title->gameObject().AddComponent<engine::LocalizedText>();
  seasonText->key = MainScene::SeasonKey(MainScene::Season());
  scene.SeasonText = seasonText;
  screens::CreateActionButton(ui, "NextSeason", {{0.5f, 1.0f}, {450.0f, -400.0f}, {150.0f, 150.0f}}, "next_season_mark",
                              [s] { s->NextSeason(); });
}

// The online-play button with the pair it pops up above it.
void BuildFloatButtons(engine::GameObject& ui) {
  engine::GameObject* root =
      engine::ui::CreateElement(ui, "FloatButtons", {{0.5f, 0.0f}, {0.0f, 730.0f}, {1000.0f, 400.0f}});
  auto* buttons = root->AddComponent<FloatButtons>();
  engine::Button* online = screens::CreateActionButton(
      *root, "OnlineButton", {{0.5f, 0.0f}, {0.0f, 100.0f}, {900.0f, 190.0f}}, "online_match",
      [buttons] { buttons->ShowOrHide(); }, ONLINE);
  if (auto* text = CaptionOf(*online)) {
    text->fontSize = 76;
    text->bold = true;
  }
  engine::GameObject* pair =
      engine::ui::CreateElement(*root, "Pair", {{0.5f, 1.0f}, {0.0f, -85.0f}, {1000.0f, 170.0f}});
  screens::CreateActionButton(*pair, "NormalButton", {{0.5f, 0.5f}, {-240.0f, 0.0f}, {450.0f, 170.0f}}, "normal_match",
                              [buttons] { buttons->OnNormalClicked(); });
  screens::CreateActionButton(
      *pair, "RankButton", {{0.5f, 0.5f}, {240.0f, 0.0f}, {450.0f, 170.0f}}, "rank_match",
      [buttons] { buttons->OnRankClicked(); }, WindowStyle::CONFIRM);
  buttons->pair = pair;
  pair->SetActive(false);
}

// One of the round buttons along the bottom that open the windows.
engine::Button* RoundButton(engine::GameObject& row, std::string name, int index, const char* labelKey) {
  const float x = (static_cast<float>(index) - 1.5f) * 340.0f;
  engine::Button* button =
      engine::ui::CreateButton(row, std::move(name), {{0.5f, 0.5f}, {x, 0.0f}, {ROUND_BUTTON_SIZE, ROUND_BUTTON_SIZE}},
                               labelKey, WindowStyle::BUTTON, "ui/button.png");
  engine::Text& text = UIHelper::LocalizeLabel(*button, labelKey);
  text.fontSize = 68;
  text.bold = true;
  return button;
}

// A window with a title, a line of explanation and the input field `field` ("Background"/field),
// their texts those of localization keys.
engine::GameObject* FieldWindow(engine::GameObject& ui, std::string name, const char* titleKey, const char* hintKey,
                                const char* field, const char* placeholderKey) {
  engine::GameObject* window = screens::CreateWindow(ui, std::move(name), {1200.0f, 900.0f});
  engine::GameObject& panel = screens::PanelOf(*window);
  screens::CreateTitle(panel, titleKey);
  UIHelper::Localize(*Label(panel, "Hint", {{0.5f, 1.0f}, {0.0f, -280.0f}, {1040.0f, 100.0f}}, "",
                            WindowStyle::SMALL_SIZE, engine::TextAnchor::MiddleCenter, WindowStyle::MUTED_TEXT),
                     hintKey);
  engine::InputField* input =
      engine::ui::CreateInputField(panel, field, {{0.5f, 0.5f}, {0.0f, 0.0f}, {960.0f, 140.0f}}, "");
  UIHelper::LocalizePlaceholder(*input, placeholderKey);
  input->characterLimit = 40;
  return window;
}

void BuildSignInWindows(engine::GameObject& ui, MainScene& scene) {
  MainScene* s = &scene;
  engine::GameObject* newUser =
      FieldWindow(ui, "NewUserWindow", "new_user_title", "new_user_hint", "InputField", "nickname");
  screens::CreateActionButton(
      screens::PanelOf(*newUser), "Confirm", {{0.5f, 0.0f}, {0.0f, 150.0f}, {600.0f, 160.0f}}, "confirm",
      [s] { s->CreateUser(); }, WindowStyle::CONFIRM);
  scene.NewUserWindow = newUser;

  engine::GameObject* login =
      FieldWindow(ui, "LoginWindow", "tester_login_title", "tester_login_hint", "IdField", "account_id");
  screens::CreateCloseButton(screens::PanelOf(*login), [s] { s->HideLoginWindow(); });
  screens::CreateActionButton(
      screens::PanelOf(*login), "Confirm", {{0.5f, 0.0f}, {0.0f, 150.0f}, {600.0f, 160.0f}}, "sign_in",
      [s] { s->Login(); }, WindowStyle::CONFIRM);
  scene.LoginWindow = login;
}

void BuildExitWindow(engine::GameObject& ui, MainScene& scene) {
  MainScene* s = &scene;
  engine::GameObject* window = screens::CreateWindow(ui, "ExitWindow", {1100.0f, 700.0f});
  engine::GameObject& panel = screens::PanelOf(*window);
  screens::CreateTitle(panel, "exit_title");
  UIHelper::Localize(
      *Label(panel, "Question", {{0.5f, 0.5f}, {0.0f, 40.0f}, {960.0f, 140.0f}}, "", WindowStyle::BODY_SIZE),
      "exit_question");
  screens::CreateActionButton(
      panel, "Cancel", {{0.5f, 0.0f}, {-250.0f, 140.0f}, {420.0f, 160.0f}}, "cancel", [s] { s->HideExitWindow(); },
      WindowStyle::CANCEL);
  screens::CreateActionButton(
      panel, "Exit", {{0.5f, 0.0f}, {250.0f, 140.0f}, {420.0f, 160.0f}}, "exit", [s] { s->ExitGame(); },
      WindowStyle::CONFIRM);
  scene.ExitWindow = window;
}

}  // namespace

engine::Text* CaptionOf(engine::Button& button) { return button.GetComponentInChildren<engine::Text>(true); }

void BuildMenuCamera(engine::Engine& engine) {
  engine::GameObject* camera = engine.CreateObject("Main Camera");
  camera->transform().SetPosition({0.0f, 0.0f, CameraHelper::CAMERA_Z});
  camera->AddComponent<engine::Camera>();
}

engine::GameObject& BuildMenuCanvas(engine::Engine& engine, std::string name) {
  engine::GameObject& canvas = engine::ui::CreateCanvas(engine, std::move(name), 10)->gameObject();
  engine::Image* backdrop = engine::ui::CreateImage(canvas, "Backdrop", {}, BACKDROP);
  backdrop->GetComponent<engine::RectTransform>()->Stretch();
  backdrop->raycastTarget = false;
  return canvas;
}

MainScene* BuildMainScene(engine::Engine& engine) {
  engine.Instantiate(BOOTSTRAP_TEMPLATE);
  BuildMenuCamera(engine);
  engine::GameObject& ui = BuildMenuCanvas(engine, "MainCanvas");
  auto* scene = engine.CreateObject("MainScene")->AddComponent<MainScene>();
  scene->Canvas = &ui;

  BuildBackground(ui);
  BuildTopBar(ui);
  BuildSeasonHeader(ui, *scene);
  // The seasons' boxes come before the windows, so every window opens over the icons.
  for (int season = 0; season < MainScene::SEASON_COUNT; ++season) {
    scene->Seasons[static_cast<std::size_t>(season)] = engine::ui::CreateElement(
        ui, "Season" + std::to_string(season + 1), {{0.5f, 0.0f}, {0.0f, 1680.0f}, {1440.0f, 1560.0f}});
  }
  BuildFloatButtons(ui);

  engine::GameObject* row =
      engine::ui::CreateElement(ui, "WindowButtons", {{0.5f, 0.0f}, {0.0f, ROUND_ROW_Y}, {1440.0f, 260.0f}});
  engine::Button* shopButton = RoundButton(*row, "ShopButton", 0, "shop");
  engine::Button* inventoryButton = RoundButton(*row, "InventoryButton", 1, "bag");
  engine::Button* rankButton = RoundButton(*row, "RankButton", 2, "ranking");
  engine::Button* settingButton = RoundButton(*row, "SettingButton", 3, "settings");

  StoryWindow* story = StoryWindow::Build(ui);
  ShopWindow* shop = ShopWindow::Build(ui);
  NoSilverWindow::Build(ui);
  InventoryWindow* inventory = InventoryWindow::Build(ui);
  ScoreWindow* score = ScoreWindow::Build(ui);
  SettingWindow* setting = SettingWindow::Build(ui);
  shopButton->onClick.AddListener([shop] { shop->Show(); });
  inventoryButton->onClick.AddListener([inventory] { inventory->Show(); });
  SkinIndicator::Attach(inventoryButton->gameObject());
  rankButton->onClick.AddListener([score] { score->Show("rank"); });
  settingButton->onClick.AddListener([setting] { setting->Show(); });

  BuildSignInWindows(ui, *scene);
  BuildExitWindow(ui, *scene);
  scene->LoadingCircle = LoadingCircle::Build(ui);

  for (int season = 0; season < MainScene::SEASON_COUNT; ++season) {
    engine::GameObject* box = scene->Seasons[static_cast<std::size_t>(season)].Get();
    for (int i = 0; i < StoryMapCode::STAGES_PER_SEASON; ++i) {
      const int mapCode = season * StoryMapCode::STAGES_PER_SEASON + i + 1;
      MapIcon::Build(*box, {{0.5f, 0.5f}, ICON_PATH[static_cast<std::size_t>(i)], {ICON_SIZE, ICON_SIZE}}, mapCode,
                     *story);
    }
  }
  return scene;
}

}  // namespace game
