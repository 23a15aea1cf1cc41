#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "game/character/ControlsContent.h"
#include "game/character/Ninja.h"
#include "game/character/NinjaContent.h"
#include "game/character/RopeContent.h"
#include "game/character/WeaponContent.h"
#include "game/chat/ChatContent.h"
#include "game/chat/ChattingScroll.h"
#include "game/core/Constants.h"
#include "game/core/CoreContent.h"
#include "game/core/DisplayComponents.h"
#include "game/core/SceneNames.h"
#include "game/lobby/LobbyContent.h"
#include "game/rooms/PlayerHelper.h"
#include "game/rooms/RoomHelper.h"
#include "game/screens/inventory/InventoryComponents.h"
#include "game/screens/shop/ShopComponents.h"
#include "game/waiting_room/RoomGameManager.h"
#include "game/waiting_room/WaitingRoomContent.h"
#include "platform/localization/Localization.h"
#include "platform/multiplayer/MultiplayerService.h"
#include "platform/multiplayer/NetworkBehaviour.h"
#include "platform/multiplayer/Register.h"
#include "platform/toast/Toast.h"
#include "tests/support/room/ClientRoom.h"

namespace game::testing {

namespace mp = platform::multiplayer;

// Stands in for the lobby: once the room is joined, it loads the waiting room through the
// service, as the lobby does.
class LobbyStandIn : public mp::NetworkBehaviour {
 public:
  void OnJoinedRoom() override { Network().LoadLevel(SceneNames::ROOM); }
};

// What a room is created with, as the lobby creates it.
struct RoomSetup {
  int capacity = 4;  // player seats
  bool team = false;
  int mode = 0;  // RoomHelper::Mode
  int map = 1;
};

// Game clients in one room of the shared test room, each running the waiting room scene; the
// match scenes are empty stand-ins that record that they were loaded.
class WaitingRoomTest : public ::testing::Test {
 public:
  static constexpr const char* LOBBY = "LobbyStandIn";

  struct Client : test_support::RoomClient {
    RoomGameManager* Manager() const {
      engine::GameObject* screen = E().Find("RoomCanvas", true);
      return screen != nullptr ? screen->GetComponent<RoomGameManager>() : nullptr;
    }
    RoomGameManager& M() const {
      RoomGameManager* manager = Manager();
      EXPECT_NE(manager, nullptr);
      return *manager;
    }
    mp::Player& Self() const { return *S().LocalPlayer(); }
    // This member as `other` sees it.
    mp::Player& As(const Client& other) const { return *other.S().CurrentRoom()->GetPlayer(Self().ActorNumber()); }
    std::string Scene() const { return E().ActiveSceneName(); }
  };

 protected:
  explicit WaitingRoomTest(test_support::Transport transport = test_support::Transport::InMemory)
      : room({.transport = transport}) {
    platform::Toast::ClearHistory();
  }

  static void Install(engine::Engine& engine) {
    InstallCore(engine);
    engine::ComponentRegistry& registry = engine::ComponentRegistry::Global();
    RegisterDisplayComponents(registry);
    platform::multiplayer::Register(registry);
    InstallControls(engine);
    InstallNinja(engine);
    InstallWeapons(engine);
    InstallRopes(engine);
    RegisterShopComponents(registry);
    RegisterInventoryComponents(registry);
    RegisterLobbyComponents(registry);
    InstallChat(engine);
    InstallWaitingRoom(engine);
    registry.Register<LobbyStandIn>("LobbyStandIn");
    for (std::string_view scene :
         {SceneNames::LOBBY, SceneNames::MAIN, SceneNames::RACING_NORMAL, SceneNames::SURVIVAL_NORMAL}) {
      engine.Scenes().Register(std::string(scene), [](engine::Engine&) {});
    }
    engine.Scenes().Register(LOBBY, [](engine::Engine& e) { e.CreateObject("Lobby")->AddComponent<LobbyStandIn>(); });
    // Made before anything arrives over the network (see CharacterRoomTest::Game).
    engine::UISystem::Of(engine);
  }

  static mp::RoomOptions Options(const RoomSetup& setup) {
    mp::RoomOptions options;
    options.MaxPlayers = static_cast<std::uint8_t>(setup.capacity + 2);
    options.CleanupCacheOnLeave = false;
    options.CustomRoomProperties = {{"mode", protocol::Value(setup.mode)},   {"map", protocol::Value(setup.map)},
                                    {"isTeam", protocol::Value(setup.team)}, {"isTrap", protocol::Value(false)},
                                    {"players", protocol::Value(1)},         {"banned", protocol::Value("")},
                                    {"password", protocol::Value("")}};
    return options;
  }

  // A client that enters the room (the first one creates it with `setup`) and waits until its
  // waiting room has started and every client agrees on the members and their seats.
  Client& Enter(const std::string& nickname, const RoomSetup& setup = {}) {
    const bool create = room.Clients().empty();
    Client& client = room.AddClient<Client>(nickname, {.install = Install, .scene = LOBBY, .version = {}});
    client.S().SetAutomaticallySyncScene(true);
    EXPECT_TRUE(room.Connect(client));
    EXPECT_TRUE(create ? room.CreateRoom(client, test_support::ClientRoom::ROOM, Options(setup))
                       : room.JoinRoom(client));
    EXPECT_TRUE(room.StepUntil([&] {
      return client.Manager() != nullptr && client.Self().Property(PlayerHelper::ISPLAYER_KEY) != nullptr && Settled();
    })) << nickname
        << " did not settle in the waiting room; " << Errors();
    room.Step(2);
    return client;
  }

  // The clients' error lines, for failure messages.
  std::string Errors() const {
    std::string lines;
    for (const std::string& line : room.Log().EngineErrors()) lines += line + "\n";
    return lines;
  }

  // Every client sees every member with the properties the member has written.
  bool Settled() const {
    for (Client* viewer : room.Clients<Client>()) {
      if (viewer->Manager() == nullptr || !viewer->S().InRoom()) continue;
      for (Client* member : room.Clients<Client>()) {
        if (!member->S().InRoom()) continue;
        const mp::Player* seen = viewer->S().CurrentRoom()->GetPlayer(member->Self().ActorNumber());
        if (seen == nullptr || seen->CustomProperties() != member->Self().CustomProperties()) return false;
      }
    }
    return true;
  }
  void Settle() {
    EXPECT_TRUE(room.StepUntil([&] { return Settled(); }));
    room.Step(2);
  }

  // Clicks the button at `path` below the room's screen, as the player's touch does.
  void Click(Client& client, std::string_view path) {
    engine::GameObject* object = client.E().Find("RoomCanvas/" + std::string(path), true);
    ASSERT_NE(object, nullptr) << path;
    auto* button = object->GetComponent<engine::Button>();
    ASSERT_NE(button, nullptr) << path;
    room.Run(client, [button] { button->onClick.Invoke(); });
  }
  // Touches the list entry of `nickname` on `client`'s screen.
  void Touch(Client& client, const std::string& nickname) {
    engine::GameObject* entry = Entry(client, nickname);
    ASSERT_NE(entry, nullptr) << nickname;
    room.Run(client, [entry] { entry->GetComponent<engine::Button>()->onClick.Invoke(); });
  }
  // The live list entry of `nickname` (players' or spectators' list), null when there is none.
  static engine::GameObject* Entry(const Client& client, const std::string& nickname) {
    for (const char* list : {"RoomCanvas/Players/List", "RoomCanvas/Spectators/List"}) {
      engine::GameObject* parent = client.E().Find(list, true);
      if (parent == nullptr) continue;
      for (engine::Transform* child : parent->transform().Children()) {
        if (child->gameObject().Name() == nickname) return &child->gameObject();
      }
    }
    return nullptr;
  }
  static std::string EntryText(const Client& client, const std::string& nickname, std::string_view part) {
    engine::GameObject* entry = Entry(client, nickname);
    if (entry == nullptr) return "<no entry>";
    engine::Transform* child = entry->transform().Find(part);
    return child != nullptr ? child->gameObject().GetComponent<engine::Text>()->text : "<no part>";
  }
  static bool InPlayersList(const Client& client, const std::string& nickname) {
    engine::GameObject* entry = Entry(client, nickname);
    return entry != nullptr && entry->transform().Parent()->gameObject().Name() == "List" &&
           entry->transform().Parent()->Parent()->gameObject().Name() == "Players";
  }
  // The ninjas in `client`'s scene, by player name.
  static std::vector<std::string> Ninjas(const Client& client) {
    std::vector<std::string> names;
    for (engine::GameObject* root : client.E().RootObjects()) {
      for (Ninja* ninja : root->GetComponentsInChildren<Ninja>()) names.push_back(ninja->PlayerName);
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  static std::string ChatLog(const Client& client) {
    for (engine::GameObject* root : client.E().RootObjects()) {
      if (auto* chat = root->GetComponentInChildren<ChattingScroll>()) return chat->Content->text;
    }
    return "<no chat>";
  }
  // How many toasts showed `key`'s text (the history is the process's: every client's).
  static long Toasts(std::string_view key) {
    const std::string text = platform::Localization::Get(key);
    const auto& history = platform::Toast::History();
    return std::count(history.begin(), history.end(), text);
  }
  // Presses the ready button (past the press guard) and waits until the master's answer is
  // everywhere.
  void GetReady(Client& client) {
    room.StepSeconds(RoomGameManager::DELAY);
    Click(client, "Buttons/ReadyButton");
    EXPECT_TRUE(room.StepUntil([&] { return RoomGameManager::IsReady(client.Self()); })) << "ready";
    Settle();
  }

  test_support::ClientRoom room;
};

}  // namespace game::testing
