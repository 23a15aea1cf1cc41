#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "game/character/ControlsContent.h"
#include "game/character/Ninja.h"
#include "game/character/NinjaContent.h"
#include "game/character/RopeContent.h"
#include "game/character/WeaponContent.h"
#include "game/core/CoreContent.h"
#include "game/core/DisplayComponents.h"
#include "game/core/Managers.h"
#include "game/core/SceneNames.h"
#include "game/level_objects/LevelObjectsContent.h"
#include "game/level_objects/SuccessContact.h"
#include "game/matches/MatchesContent.h"
#include "game/matches/SuddenAttack.h"
#include "game/matches/online/MatchScenes.h"
#include "game/matches/online/MultiGameManager.h"
#include "game/matches/online/RacingNormalManager.h"
#include "game/matches/online/RacingRankManager.h"
#include "game/matches/online/SurvivalNormalManager.h"
#include "game/rooms/NetworkVocabulary.h"
#include "game/rooms/PlayerHelper.h"
#include "game/single_player/SinglePlayerContent.h"
#include "game/waiting_room/WaitingRoomContent.h"
#include "game/waiting_room/WatchModes.h"
#include "platform/localization/Localization.h"
#include "platform/multiplayer/MultiplayerService.h"
#include "platform/multiplayer/Register.h"
#include "platform/toast/Toast.h"
#include "tests/game/core/NullManagers.h"
#include "tests/support/room/ClientRoom.h"

namespace game::testing {

namespace mp = platform::multiplayer;
using State = MultiGameManager::GameState;

// A signed-in player's backend: its display name, its rating, and the match claims it records.
class MatchBackend final : public NullBackendManager {
 public:
  std::string name;
  std::int32_t rating = 1000;

  ManagerStatus status() const override { return ManagerStatus::Started; }
  void Startup() override {}
  bool IsLogin() const override { return true; }
  std::int32_t Rank() const override { return rating; }
  const std::string& UserName() const override { return name; }
  const std::string& Id() const override { return name; }
};

// Every countdown and finish announcement the client's match manager receives, in order
// ("OnInitTimer 5", "InitGame", "OnPlayerEnd bob"), and in a survival match every sudden
// attack with what the client's manager made of it; it sits beside the manager, which hears
// each call first.
class AnnouncementLog : public mp::NetworkBehaviour {
 public:
  struct Attack {
    int clock = 0;  // the play clock as the client's manager holds it
    int index = 0;
    engine::Vec3 position;
    bool data = false;
    engine::Vec3 placedAt;  // where this client's attack of that index stands after the call
    bool shown = false;     // whether it runs
  };
  std::vector<std::string> lines;
  std::vector<Attack> attacks;
  std::map<int, std::string> messages;  // the centre message right after each play clock value

  void Awake() override {
    RegisterRpc("SuddenAttack", &AnnouncementLog::SuddenAttack);
    RegisterRpc("OnTrapTimer", &AnnouncementLog::OnTrapTimer);
    RegisterRpc("InitGame", &AnnouncementLog::InitGame);
    RegisterRpc("OnInitTimer", &AnnouncementLog::OnInitTimer);
    RegisterRpc("OnGameTimer", &AnnouncementLog::OnGameTimer);
    RegisterRpc("TimeOut", &AnnouncementLog::TimeOut);
    RegisterRpc("OnPlayerEnd", &AnnouncementLog::OnPlayerEnd);
  }
  void OnTrapTimer(int time) { lines.push_back("OnTrapTimer " + std::to_string(time)); }
  void InitGame() { lines.push_back("InitGame"); }
  void OnInitTimer(int time) { lines.push_back("OnInitTimer " + std::to_string(time)); }
  void OnGameTimer(int time) {
    lines.push_back("OnGameTimer " + std::to_string(time));
    if (const MultiGameManager* manager = GetComponent<MultiGameManager>()) messages[time] = manager->Message->text;
  }
  void SuddenAttack(int index, engine::Vec3 position, bool data) {
    const auto* manager = GetComponent<SurvivalNormalManager>();
    Attack attack{manager != nullptr ? manager->gameTime : -1, index, position, data, {}, false};
    if (manager != nullptr && index >= 0 && static_cast<std::size_t>(index) < manager->suddenAttacks.size()) {
      if (const game::SuddenAttack* made = manager->suddenAttacks[static_cast<std::size_t>(index)].Get()) {
        attack.placedAt = made->transform().Position();
        attack.shown = made->gameObject().ActiveSelf();
      }
    }
    attacks.push_back(attack);
  }
  void TimeOut() { lines.push_back("TimeOut"); }
  void OnPlayerEnd(std::string name) { lines.push_back("OnPlayerEnd " + name); }
  bool Heard(const std::string& line) const { return std::find(lines.begin(), lines.end(), line) != lines.end(); }
};

// What a room is created with, as the lobby (or the ranked search) creates it.
struct RoomSetup {
  int capacity = 4;  // player seats
  int mode = 0;      // 0 racing, 1 survival
  bool team = false;
  bool trap = false;
  int map = 1;
  bool ranked = false;  // a room of two, as the ranked search makes it
};

// Silver claims as values, for comparing a client's claims in one line.
inline MatchClaim Silver(const std::string& match, std::int32_t amount) {
  return {match, MatchClaim::Kind::Silver, amount};
}
inline MatchClaim Rank(const std::string& match, std::int32_t rating) {
  return {match, MatchClaim::Kind::Rank, rating};
}

// Game clients in one room of the shared test room server, each with the game's content, a
// recording backend, and the real match scenes; "RoomScene", "LobbyScene" and "MainScene" are
// empty stand-ins. A client enters the room from a lobby stand-in; the master loads the match
// scene through the service, as the waiting room and the ranked search do.
class MatchTest : public ::testing::Test {
 public:
  static constexpr const char* LOBBY = "MatchLobby";

  struct Client : test_support::RoomClient {
    MatchBackend* backend = nullptr;

    MultiGameManager* Manager() const {
      for (const char* canvas : {"RacingNormalCanvas", "RacingRankCanvas", "SurvivalNormalCanvas"}) {
        if (engine::GameObject* screen = E().Find(canvas, true)) return screen->GetComponent<MultiGameManager>();
      }
      return nullptr;
    }
    MultiGameManager& M() const {
      MultiGameManager* manager = Manager();
      if (manager == nullptr) throw std::runtime_error(Nick() + " runs no match");
      return *manager;
    }
    RacingNormalManager& Racing() const { return dynamic_cast<RacingNormalManager&>(M()); }
    SurvivalNormalManager& Survival() const { return dynamic_cast<SurvivalNormalManager&>(M()); }
    const AnnouncementLog& Log() const { return *M().GetComponent<AnnouncementLog>(); }
    std::string Nick() const { return S().NickName(); }
    std::string Scene() const { return E().ActiveSceneName(); }
    const std::vector<MatchClaim>& Claims() const { return backend->Claims(); }
    // The text of `path` below the match canvas ("EndWindow/Background/Title").
    std::string Text(std::string_view path) const {
      engine::Transform* part = M().transform().Find(path);
      auto* text = part != nullptr ? part->gameObject().GetComponent<engine::Text>() : nullptr;
      return text != nullptr ? text->text : "<no text at " + std::string(path) + ">";
    }
    bool WindowShown(std::string_view window) const {
      engine::Transform* part = M().transform().Find(window);
      return part != nullptr && part->gameObject().ActiveSelf();
    }
  };

 protected:
  explicit MatchTest(test_support::Transport transport = test_support::Transport::InMemory)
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
    InstallLevelObjects(engine);
    InstallMatches(engine);
    InstallSinglePlayer(engine);
    RegisterWaitingRoomComponents(registry);
    InstallOnlineMatches(engine);
    // The match scenes as the game builds them, with an announcement log beside the manager.
    for (auto [scene, canvas] : {std::pair{SceneNames::RACING_NORMAL, RacingNormalManager::TEMPLATE},
                                 std::pair{SceneNames::RACING_RANK, RacingRankManager::TEMPLATE},
                                 std::pair{SceneNames::SURVIVAL_NORMAL, SurvivalNormalManager::TEMPLATE}}) {
      engine.Scenes().Register(std::string(scene), [canvas](engine::Engine& e) {
        if (MultiGameManager* manager = BuildMatchScene(e, canvas))
          manager->gameObject().AddComponent<AnnouncementLog>();
      });
    }
    for (std::string_view scene : {SceneNames::LOBBY, SceneNames::MAIN, SceneNames::ROOM}) {
      engine.Scenes().Register(std::string(scene), [](engine::Engine&) {});
    }
    engine.Scenes().Register(LOBBY, [](engine::Engine& e) {
      engine::GameObject* bootstrap = e.Instantiate(BOOTSTRAP_TEMPLATE);
      if (bootstrap != nullptr) bootstrap->GetComponent<Managers>()->Backend = std::make_unique<MatchBackend>();
    });
    // Made before anything arrives over the network.
    engine::UISystem::Of(engine);
  }

  static mp::RoomOptions Options(const RoomSetup& setup) {
    mp::RoomOptions options;
    options.MaxPlayers = static_cast<std::uint8_t>(setup.ranked ? 2 : setup.capacity + 2);
    options.CleanupCacheOnLeave = false;
    options.CustomRoomProperties = {{"mode", protocol::Value(setup.mode)},
                                    {"map", protocol::Value(setup.map)},
                                    {"isTeam", protocol::Value(setup.team)},
                                    {"isTrap", protocol::Value(setup.trap)}};
    return options;
  }

  // A client that enters the room (the first creates it with `setup`); `player` false: it
  // watches; `team`: its "team" in a team room.
  Client& Enter(const std::string& nickname, const RoomSetup& setup = {}, bool player = true, int team = 0) {
    const bool create = room.Clients().empty();
    Client& client = room.AddClient<Client>(nickname, {.install = Install, .scene = LOBBY, .version = {}});
    client.backend = dynamic_cast<MatchBackend*>(client.E().GetSingleton<Managers>()->Backend.get());
    client.backend->name = nickname;
    client.S().SetAutomaticallySyncScene(true);
    EXPECT_TRUE(room.Connect(client));
    EXPECT_TRUE(create ? room.CreateRoom(client, test_support::ClientRoom::ROOM, Options(setup))
                       : room.JoinRoom(client));
    const mp::Properties own{{std::string(PlayerHelper::ISPLAYER_KEY), protocol::Value(player)}};
    room.Run(client, [&client, own] { client.S().LocalPlayer()->SetCustomProperties(own); });
    const protocol::Value* isTeam = client.S().CurrentRoom()->Property("isTeam");
    if (isTeam != nullptr && isTeam->GetBool() != nullptr && *isTeam->GetBool()) {
      // The master client seats members in the teams, as the waiting room does.
      Client& master = *room.Clients<Client>().front();
      const std::int32_t actor = client.S().LocalPlayer()->ActorNumber();
      room.Run(master, [&master, actor, team] {
        master.S().CurrentRoom()->GetPlayer(actor)->SetCustomProperties(
            {{std::string(PlayerHelper::TEAM_KEY), protocol::Value(team)}});
      });
    }
    EXPECT_TRUE(room.StepUntil([&] { return Settled(); })) << nickname << " did not settle";
    return client;
  }

  // Every client sees every member with the properties the member has written.
  bool Settled() const {
    for (Client* viewer : room.Clients<Client>()) {
      if (!viewer->S().InRoom()) continue;
      for (Client* member : room.Clients<Client>()) {
        if (!member->S().InRoom()) continue;
        const mp::Player* seen = viewer->S().CurrentRoom()->GetPlayer(member->S().LocalPlayer()->ActorNumber());
        if (seen == nullptr || seen->CustomProperties() != member->S().LocalPlayer()->CustomProperties()) return false;
      }
    }
    return true;
  }

  std::vector<Client*> InRoom() const {
    std::vector<Client*> clients;
    for (Client* client : room.Clients<Client>()) {
      if (client->S().InRoom()) clients.push_back(client);
    }
    return clients;
  }

  // The master loads `scene` through the service; every client of the room runs its manager.
  void Load(Client& master, std::string_view scene = SceneNames::RACING_NORMAL) {
    room.Run(master, [&master, scene] { master.S().LoadLevel(scene); });
    ASSERT_TRUE(room.StepUntil([&] {
      for (Client* client : InRoom()) {
        if (client->Manager() == nullptr || client->Scene() != scene) return false;
      }
      return true;
    })) << "the match scene did not load everywhere; "
        << Errors();
    room.Step(2);
  }
  // Loads the match and steps until the start line is open everywhere.
  void StartRace(Client& master, std::string_view scene = SceneNames::RACING_NORMAL) {
    Load(master, scene);
    ASSERT_TRUE(room.StepUntil([&] { return AllOf([](Client& c) { return c.M().IsGameStarted(); }); }))
        << "the start line did not open";
  }
  template <class F>
  bool AllOf(F&& holds) const {
    for (Client* client : InRoom()) {
      if (!holds(*client)) return false;
    }
    return true;
  }

  // Puts `client`'s ninja on the goal (its trigger reports the finish): first back at its
  // spawn point, so the goal's trigger is entered afresh.
  void PutOnGoal(Client& client) {
    engine::Vec3 goal;
    for (engine::GameObject* root : client.E().RootObjects()) {
      if (auto* finish = root->GetComponentInChildren<SuccessContactObserver>()) goal = finish->transform().Position();
    }
    ASSERT_NE(client.M().ninja.Get(), nullptr) << client.Nick() << " has no ninja";
    room.Run(client, [&client] { client.M().ninja->Respawn(client.M().mySpawnPoint); });
    room.Step(2);
    room.Run(client, [&client, goal] { client.M().ninja->Respawn(goal); });
  }
  // The rooms of these tests have no minimum race time (the room server's refusal of early
  // finishes is the server's own tests'), so a finish can be touched at once.
  void TouchGoal(Client& client) { PutOnGoal(client); }
  // TouchGoal, then steps until every client in the room has heard of the finish.
  void Finish(Client& client) {
    TouchGoal(client);
    const std::string name = client.Nick();
    ASSERT_TRUE(room.StepUntil([&] {
      return AllOf([&](Client& c) {
        const auto& ends = c.M().endPlayers;
        return std::find(ends.begin(), ends.end(), name) != ends.end();
      });
    })) << name
        << "'s finish did not reach everybody; " << Errors();
  }

  // Leaves through the exit window's confirm button and steps until the others know.
  void Leave(Client& client) {
    Click(client, "ExitWindow/Background/Leave");
    ASSERT_TRUE(room.StepUntil([&] { return !client.S().InRoom() && room.EveryoneSeesEveryone(); }));
    room.Step(2);
  }
  void Click(Client& client, std::string_view path) {
    engine::Transform* part = client.M().transform().Find(path);
    ASSERT_NE(part, nullptr) << path;
    auto* button = part->gameObject().GetComponent<engine::Button>();
    ASSERT_NE(button, nullptr) << path;
    room.Run(client, [button] { button->onClick.Invoke(); });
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

  // The match the room server named, as `client` read it.
  static std::string MatchOf(const Client& client) { return client.M().Match().value; }

  std::string Errors() const {
    std::string lines;
    for (const std::string& line : room.Log().EngineErrors()) lines += line + "\n";
    return lines;
  }
  static long Toasts(const std::string& text) {
    const auto& history = platform::Toast::History();
    return std::count(history.begin(), history.end(), text);
  }

  test_support::ClientRoom room;

 private:
};

// The same over both transports.
class MatchTransportTest : public MatchTest, public ::testing::WithParamInterface<test_support::Transport> {
 protected:
  MatchTransportTest() : MatchTest(GetParam()) {}
};

}  // namespace game::testing
