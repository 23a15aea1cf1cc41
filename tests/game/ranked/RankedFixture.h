#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"
#include "engine/ui/UIComponents.h"
#include "engine/ui/UISystem.h"
#include "game/core/CoreContent.h"
#include "game/core/Managers.h"
#include "game/core/SceneNames.h"
#include "game/ranked/RankGameWindow.h"
#include "game/ranked/RankedContent.h"
#include "game/screens/common/WindowTemplate.h"
#include "game/screens/ranks/RanksComponents.h"
#include "platform/localization/Localization.h"
#include "platform/toast/Toast.h"
#include "tests/game/core/NullManagers.h"
#include "tests/support/room/ClientRoom.h"

namespace game::testing {

// The backend as the ranked window uses it: a rating, an id and the device check, which
// answers in the next frame (as the backend does, in a later frame) with `sameDevice`.
class RankBackend final : public NullBackendManager {
 public:
  std::int32_t rating = 1000;
  std::string id;
  bool sameDevice = true;
  int deviceChecks = 0;

  std::int32_t Rank() const override { return rating; }
  const std::string& Id() const override { return id; }
  void CheckDeviceId(std::function<void(bool)> callback) override {
    ++deviceChecks;
    engine::Engine::Current().Post([callback, same = sameDevice] {
      if (callback) callback(same);
    });
  }
  bool IsLogin() const override { return true; }
  void MoreScores(const std::string&, std::int32_t, LeaderboardCallback callback) override {
    engine::Engine::Current().Post([callback] { callback({}); });
  }

  ManagerStatus status() const override { return ManagerStatus::Started; }
  void Startup() override {}
  std::int32_t Stage() const override { return 16; }
  const std::string& UserName() const override { return id; }
};

// Game clients of the shared test room on a main-screen-like scene: the bootstrap with a
// RankBackend, a screen canvas holding the ranked window made from its template, connected to
// the room server with a ticket of the account "account-<nickname>" (the backend's id), scene
// synchronisation on. "RacingRankScene" is an empty scene here.
class RankedTest : public ::testing::Test {
 protected:
  static constexpr const char* SCENE = "RankedMenu";

  struct Client : test_support::RoomClient {
    RankGameWindow* window = nullptr;
    RankBackend* backend = nullptr;
  };

  explicit RankedTest(test_support::ClientRoom::Options options = {}) : room(std::move(options)) {
    platform::Toast::ClearHistory();
  }

  static void Install(engine::Engine& engine) {
    InstallCore(engine);
    engine::ComponentRegistry& registry = engine::ComponentRegistry::Global();
    engine::RegisterRenderComponents(registry);
    engine::RegisterUIComponents(registry);
    RegisterRanksComponents(registry);
    InstallRanked(engine);
    engine::UISystem::Of(engine);
    engine.Scenes().Register(SCENE, [](engine::Engine& e) {
      auto* managers = e.CreateObject("Managers")->AddComponent<Managers>();
      managers->Backend = std::make_unique<RankBackend>();
      engine::GameObject& canvas = engine::ui::CreateCanvas(e, "Canvas")->gameObject();
      screens::InstantiateWindow<RankGameWindow>(canvas, RankGameWindow::TEMPLATE);
    });
    engine.Scenes().Register(std::string(SceneNames::RACING_RANK), [](engine::Engine&) {});
  }

  // A connected client rated `rating`, its window shown (and idle).
  Client& Add(const std::string& nickname, std::int32_t rating = 1000) {
    Client& client = room.AddClient<Client>(nickname, {.install = Install, .scene = SCENE, .version = {}});
    client.backend = dynamic_cast<RankBackend*>(client.E().GetSingleton<Managers>()->Backend.get());
    client.backend->rating = rating;
    client.backend->id = "account-" + nickname;
    client.window = client.E().Find("Canvas/RankGameWindow", true)->GetComponent<RankGameWindow>();
    client.S().SetRoomTicket(test_support::ClientRoom::Ticket(nickname, client.backend->id));
    client.S().SetAutomaticallySyncScene(true);
    EXPECT_TRUE(room.Connect(client));
    room.Run(client, [&client] { client.window->Show(); });
    EXPECT_TRUE(room.StepUntil([&] { return client.window->IsShown(); })) << nickname << ": the window did not open";
    return client;
  }

  // A bare session of the account `account` that creates a ranked room of a creator rated
  // `rating` and waits in it.
  platform::multiplayer::MultiplayerClient& Rival(std::int32_t rating, const std::string& account,
                                                  const std::string& version) {
    platform::multiplayer::MultiplayerClient& rival = room.AddSession();
    rival.Connect(test_support::ClientRoom::Ticket("rival" + std::to_string(rating), account), version);
    EXPECT_TRUE(room.StepUntil([&] { return rival.IsConnectedAndReady(); }));
    std::mt19937 random(7);
    rival.CreateRoom({}, RankGameWindow::RankRoomOptions(rating, account, random), RankGameWindow::RankLobby());
    EXPECT_TRUE(room.StepUntil([&] { return rival.InRoom(); }));
    return rival;
  }

  // Presses a button of the window as a finger does (it must be on the screen).
  void Press(Client& client, const std::string& part) {
    engine::GameObject* button = client.E().Find("Canvas/RankGameWindow/Background/" + part, true);
    ASSERT_NE(button, nullptr) << part;
    ASSERT_TRUE(button->ActiveInHierarchy()) << part << " is not on the screen";
    client.E().Post([button] { button->GetComponent<engine::Button>()->onClick.Invoke(); });
  }
  static std::string TextOf(const Client& client, const char* part) {
    engine::GameObject* object = client.E().Find(std::string("Canvas/RankGameWindow/Background/") + part, true);
    return object != nullptr ? object->GetComponent<engine::Text>()->text : "<none>";
  }
  static std::string Text(std::string_view key) { return platform::Localization::Get(key); }
  static bool Toasted(std::string_view key) {
    const auto& history = platform::Toast::History();
    return std::find(history.begin(), history.end(), Text(key)) != history.end();
  }
  // Idle: the first message and "찾 기", not waiting.
  static bool Idle(const Client& client) {
    return !client.window->isWaiting && TextOf(client, "Message") == Text(RankGameWindow::IDLE_MESSAGE) &&
           TextOf(client, "Search/Text") == Text(RankGameWindow::FIND_BUTTON);
  }
  static bool Waiting(const Client& client) {
    return client.window->isWaiting && client.S().InRoom() &&
           TextOf(client, "Message") == Text(RankGameWindow::SEARCHING_MESSAGE) &&
           TextOf(client, "Search/Text") == Text(RankGameWindow::SEARCHING_BUTTON);
  }

  test_support::ClientRoom room;
};

}  // namespace game::testing
