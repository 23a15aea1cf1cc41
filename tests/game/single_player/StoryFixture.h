#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/base/AssetDirectory.h"
#include "engine/base/Log.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/data/DataLoader.h"
#include "engine/headless/HeadlessHarness.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/UIComponents.h"
#include "game/backend/BackendManager.h"
#include "game/character/ControlsContent.h"
#include "game/character/Ninja.h"
#include "game/character/NinjaContent.h"
#include "game/character/WeaponContent.h"
#include "game/core/CoreContent.h"
#include "game/core/DisplayComponents.h"
#include "game/core/GameEvent.h"
#include "game/core/IAdManager.h"
#include "game/core/Managers.h"
#include "game/core/SceneNames.h"
#include "game/level_objects/FailedObserver.h"
#include "game/level_objects/LevelObjectsContent.h"
#include "game/level_objects/SuccessObserver.h"
#include "game/single_player/SinglePlayerContent.h"
#include "game/single_player/StoryGameManager.h"
#include "game/single_player/StorySelection.h"
#include "platform/events/EventBus.h"
#include "platform/localization/Localization.h"
#include "platform/multiplayer/Register.h"
#include "platform/toast/Toast.h"
#include "tests/support/Frame.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/SourcePaths.h"
#include "tests/support/backend/BackendTestServer.h"

namespace game::testing {

// The advertising manager's test double (the real one comes with the advertising work):
// it records what the scenes ask of it.
class RecordingAdManager : public IAdManager {
 public:
  struct Counts {
    int banners = 0, hiddenBanners = 0, interstitials = 0, rewards = 0;
  };
  static Counts& Seen() {
    static Counts counts;
    return counts;
  }
  ManagerStatus status() const override { return status_; }
  void Startup() override { status_ = ManagerStatus::Started; }
  void ShowBanner() override { ++Seen().banners; }
  void HideBanner() override { ++Seen().hiddenBanners; }
  void ShowInterstitial() override { ++Seen().interstitials; }
  void ShowReward() override { ++Seen().rewards; }

 private:
  ManagerStatus status_ = ManagerStatus::Shutdown;
};

// A headless engine with the game's content, the test maps (tests/maps/Story/Map1-1 ... a
// floor, the ninja at x 3, deadly spikes at x 1 and the finish at x 12), one physics step per
// frame, and optionally a real backend server on loopback behind the bootstrap's backend manager.
class StoryTest : public ::testing::Test {
 protected:
  static constexpr float STEP = test_support::FRAME;

  void SetUp() override {
    StorySelection::ClearSelection();
    StorySelection::SetSeason(1);
    RecordingAdManager::Seen() = {};
    platform::Toast::ClearHistory();
    if (WithBackend())
      server = std::make_unique<test_support::BackendTestServer>(test_support::Storage::Sqlite, Config());
    const std::string url = server ? server->Url() : "http://127.0.0.1:9";
    const std::filesystem::path identity = dir / "identity.json";
    Managers::ServiceFactories factories;
    factories.ad = AdFactory();
    if (WithBackend()) {
      factories.backend = [url, identity, version = ClientVersion()]() -> std::unique_ptr<IBackendManager> {
        return std::make_unique<BackendManager>(
            BackendManager::Options{.serverUrl = url, .clientVersion = version, .identityFile = identity});
      };
    }
    Managers::SetServiceFactories(std::move(factories));
    harness = std::make_unique<engine::HeadlessHarness>(
        engine::HeadlessHarness::Options{.frameTime = STEP, .settingsFile = dir / "settings.json"});
    platform::EventBus::AddBroadcastObserver([this](std::string_view name) { events.emplace_back(name); });
    sink_ = std::make_unique<engine::ScopedLogSink>([this](const engine::LogRecord& record) {
      if (record.level == engine::LogLevel::Error) errors.push_back(record.text);
    });
    Install(E());
    ASSERT_TRUE(E().LoadSceneNow(SceneNames::MAIN));
  }

  void TearDown() override {
    sink_.reset();
    harness.reset();
    server.reset();
    Managers::SetServiceFactories({});
    BackendManager::SetSelectedStage({});
    StorySelection::ClearSelection();
    StorySelection::SetSeason(1);
  }

  virtual bool WithBackend() const { return false; }
  // The backend server's title configuration: the shipped one unless a test needs another.
  virtual services::backend::TitleConfig Config() { return test_support::ShippedConfig(); }
  virtual bool WithAd() const { return true; }
  // How the bootstrap makes its advertising manager: the recording double, none without WithAd().
  virtual std::function<std::unique_ptr<IAdManager>()> AdFactory() {
    if (!WithAd()) return {};
    return [] { return std::make_unique<RecordingAdManager>(); };
  }
  virtual std::string ClientVersion() const { return "0.1"; }

  static void Install(engine::Engine& engine) {
    InstallCore(engine);
    engine::ComponentRegistry& registry = engine::ComponentRegistry::Global();
    engine::RegisterRenderComponents(registry);
    engine::RegisterUIComponents(registry);
    RegisterDisplayComponents(registry);
    platform::multiplayer::Register(registry);
    InstallControls(engine);
    InstallWeapons(engine);
    InstallNinja(engine);
    InstallLevelObjects(engine);
    InstallSinglePlayer(engine);
    // The test maps first (so the story stages are the test ones), then the game's templates.
    engine::InstallDataTemplates(engine, {.assetDirectory = test_support::SourcePath("tests/maps").string(),
                                          .components = nullptr,
                                          .mapRootComponent = "Map",
                                          .extraDirectories = {engine::AssetDirectory()}});
  }

  engine::Engine& E() { return harness->GetEngine(); }
  void Step(int frames = 1) { harness->Step(frames); }

  // Loads `scene` and returns its manager, the `Manager` on the object `managerName`, once
  // the manager's Start has run.
  template <typename Manager>
  Manager* EnterScene(std::string_view scene, std::string_view managerName) {
    EXPECT_TRUE(E().LoadScene(scene));
    Step(1);  // the scene is built at the end of this frame
    Step(1);  // its Start runs
    return Found<Manager>(managerName);
  }
  // The `T` on the object at `path`; null when either is missing.
  template <typename T>
  T* Found(std::string_view path) {
    engine::GameObject* object = E().Find(path);
    return object != nullptr ? object->GetComponent<T>() : nullptr;
  }

  // Selects the stage and enters the story scene; returns its manager once it has started.
  StoryGameManager* Enter(int mapCode) {
    StorySelection::SelectStage(mapCode);
    return EnterScene<StoryGameManager>(SceneNames::STORY_GAME, "StoryGameManager");
  }
  StoryGameManager* Manager() { return Found<StoryGameManager>("StoryGameManager"); }
  // A finger on the screen for one frame, then lifted.
  void Tap(engine::Vec2 at = {700.0f, 1400.0f}) {
    E().Input().QueuePointer(0, engine::TouchPhase::Began, at);
    Step(1);
    E().Input().QueuePointer(0, engine::TouchPhase::Ended, at);
    Step(1);
  }
  void Hold(engine::Key key, bool down) { E().Input().QueueKey(key, down); }

  // Steps frames (letting the backend worker run between them) until `done` holds; false after 10 s.
  bool StepUntil(const std::function<bool()>& done, int maxFrames = 100000) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (int frame = 0; !done(); ++frame) {
      if (std::chrono::steady_clock::now() > deadline || frame > maxFrames) return false;
      Step(1);
      if (server) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  // Lets answers in flight arrive, before asserting that something did not happen.
  void Settle(int frames = 40) {
    for (int i = 0; i < frames; ++i) {
      Step(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }

  // Dismisses the start window and walks the ninja right into the finish.
  void WalkToFinish(StoryGameManager& manager) {
    Tap();
    Hold(engine::Key::Right, true);
    EXPECT_TRUE(StepUntil([&] { return manager.Finished(); }, 600)) << "the ninja did not reach the finish";
    Hold(engine::Key::Right, false);
    Step(1);
  }

  // Error lines other than a stage introduction missing from the text table.
  std::vector<std::string> UnexpectedErrors() const {
    std::vector<std::string> unexpected;
    for (const std::string& line : errors) {
      if (line.rfind("Localization: no text for key \"start", 0) != 0) unexpected.push_back(line);
    }
    return unexpected;
  }

  IBackendManager* Backend() { return Managers::Instance() != nullptr ? Managers::Instance()->Backend.get() : nullptr; }

  // The player's text of a localization key, as toasts and labels show it.
  static std::string Localized(std::string_view key) { return platform::Localization::Get(key); }
  bool Toasted(std::string_view text) const {
    const auto& history = platform::Toast::History();
    return std::find(history.begin(), history.end(), std::string(text)) != history.end();
  }
  std::size_t CountOf(std::string_view event) const {
    return static_cast<std::size_t>(std::count(events.begin(), events.end(), std::string(event)));
  }

  test_support::ScratchFolder scratch_{"story"};
  const std::filesystem::path dir = scratch_.Path();
  std::unique_ptr<test_support::BackendTestServer> server;
  std::unique_ptr<engine::HeadlessHarness> harness;
  std::vector<std::string> errors;
  std::vector<std::string> events;

 private:
  std::unique_ptr<engine::ScopedLogSink> sink_;
};

// The same with a signed-up player on a real backend.
class StoryBackendTest : public StoryTest {
 protected:
  bool WithBackend() const override { return true; }

  BackendManager& Account() { return *static_cast<BackendManager*>(Backend()); }

  // The bootstrap's manager signs up as `name` and waits until data, inventory and statistics are in.
  // `reserved`: the name is one the backend keeps for chosen accounts; it is reserved for this one.
  void SignUp(const std::string& name, bool reserved = false) {
    ASSERT_NE(Backend(), nullptr);
    ASSERT_TRUE(StepUntil([&] { return CountOf(GameEvent::NEW_USER) > 0; })) << "no NEW_USER";
    if (reserved) server->GetStore().ReserveName(name, {Account().Id()});
    bool created = false;
    Account().CreateUser(name, [&] { created = true; });
    ASSERT_TRUE(StepUntil([&] { return created && Account().UserInventory() && Account().Rank() != 0; }));
  }
  std::int64_t Balance(const char* currency) {
    return server->GetStore().GetInventory(Account().Id()).balances.at(currency);
  }
};

}  // namespace game::testing
