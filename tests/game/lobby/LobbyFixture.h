/*
 * Runs game clients with the lobby installed against a test room server and gives tests the means
 * to act on the screen and read it. SetUp puts counting managers in place before a client exists;
 * Lobby then loads the scene and waits, while Owner and Member add sessions without a game.
 * Reading helpers look objects up by path at the moment of the call, and acting helpers run inside
 * the client's frame through room_. Server replies arrive only as room_ is stepped, so tests wait
 * with StepUntil. The toast history and the static backend settings are shared by all clients of a
 * test.
 */
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"
#include "engine/ui/UIComponents.h"
#include "game/core/CoreContent.h"
#include "game/core/DisplayComponents.h"
#include "game/core/IAdManager.h"
#include "game/core/IBackendManager.h"
#include "game/core/Managers.h"
#include "game/core/SceneNames.h"
#include "game/lobby/LobbyContent.h"
#include "game/lobby/LobbyMessages.h"
#include "game/lobby/LobbyScene.h"
#include "game/lobby/RoomListItem.h"
#include "game/lobby/RoomWindow.h"
#include "game/rooms/NetworkVocabulary.h"
#include "game/screens/common/WindowTemplate.h"
#include "platform/localization/Localization.h"
#include "platform/multiplayer/MultiplayerService.h"
#include "platform/multiplayer/Register.h"
#include "platform/toast/Toast.h"
#include "platform/toast/ToastView.h"
#include "tests/game/core/NullManagers.h"
#include "tests/support/Screenshots.h"
#include "tests/support/room/ClientRoom.h"

namespace game::testing {

using platform::multiplayer::MultiplayerClient;
using platform::multiplayer::MultiplayerService;
using protocol::Value;
using protocol::ValueMap;
using test_support::ClientRoom;
using test_support::RoomClient;
using test_support::Transport;

// The backend manager as the lobby uses it: the silver balance, the busy flag, the device
// check (answering `deviceConfirmed`) and the room-server connection, which connects the
// engine's service with the room ticket the test room gave it.
class LobbyBackend final : public NullBackendManager {
 public:
  // Static because the manager is built by a factory out of the test's reach: a test sets this
  // before it adds the client.
  static inline std::int32_t startingSilver = 0;
  // Read at each check, unlike startingSilver, so a test can turn it off when the lobby is already
  // up.
  static inline bool deviceConfirmed = true;

  // Copied once at construction; a later change of startingSilver does not reach a manager that
  // exists.
  std::int32_t silver = startingSilver;
  bool loading = false;
  int connects = 0;
  int deviceChecks = 0;

  std::int32_t Silver() const override { return silver; }
  bool IsLoading() const override { return loading; }
  void SetIsLoading(bool value) override { loading = value; }
  // Counts the requests, not the connections that succeed, so a test can also prove that none was
  // made.
  void ConnectToRoomServer() override {
    ++connects;
    MultiplayerService::Current().ConnectUsingSettings();
  }
  // Answers before it returns, so the caller's callback runs inside the call. A check with an
  // empty callback is still counted.
  void CheckDeviceId(std::function<void(bool)> callback) override {
    ++deviceChecks;
    if (callback) callback(deviceConfirmed);
  }

  bool IsLogin() const override { return true; }
  bool NoAd() const override { return false; }
  std::int32_t Rank() const override { return 1000; }
  std::int32_t Stage() const override { return 3; }
};

// Counts what the lobby asks of the advertising manager.
class CountingAd final : public NullAdManager {
 public:
  int banners = 0, interstitials = 0;
  void ShowBanner() override { ++banners; }
  void ShowInterstitial() override { ++interstitials; }
};

// What a room owner (a bare session) creates.
struct OwnedRoom {
  std::string name;
  ValueMap properties;
  // Left out of the braces it stays 6; {"full", Props(0, false, false), 1} makes a room that its
  // owner alone fills.
  std::uint8_t maxPlayers = 6;
};

// Game clients with the real lobby on a room server of a ClientRoom, rooms made by bare
// sessions, and a player's hands on the lobby's screen.
class LobbyTest : public ::testing::Test {
 protected:
  // The default serves plain TEST_F tests, which construct the fixture without arguments; a
  // parameterized suite passes its own transport.
  explicit LobbyTest(Transport transport = Transport::InMemory) : room_(ClientRoom::Options{.transport = transport}) {}

  // Toasts and the static settings outlive a test in the same process, so each test starts by
  // resetting them.
  void SetUp() override {
    platform::Toast::ClearHistory();
    LobbyBackend::startingSilver = 0;
    LobbyBackend::deviceConfirmed = true;
    // Must come before the first client is added: Backend and Ad cast to these two classes without
    // a check.
    Managers::SetServiceFactories({.backend = [] { return std::make_unique<LobbyBackend>(); },
                                   .ad = [] { return std::make_unique<CountingAd>(); }});
  }
  void TearDown() override {
    // Clients live in room_, which is destroyed after renderer_, so they must let go of the
    // renderer here or they would keep a dangling pointer.
    for (RoomClient* client : room_.Clients()) client->E().OwnedModule<engine::RenderModule>().SetTarget(nullptr);
    // The factories are static too and would otherwise carry over into tests of other suites.
    Managers::SetServiceFactories({});
  }

  static test_support::ClientOptions Options() { return {.install = Install, .scene = "Scene", .version = ""}; }
  // Components go into the one registry of the process, whereas the room scene is registered on
  // the given engine only.
  static void Install(engine::Engine& engine) {
    InstallCore(engine);
    engine::ComponentRegistry& registry = engine::ComponentRegistry::Global();
    engine::RegisterRenderComponents(registry);
    engine::RegisterUIComponents(registry);
    RegisterDisplayComponents(registry);
    platform::multiplayer::Register(registry);
    InstallLobby(engine);
    // The waiting room is another library's: a scene of its name with a canvas holding the room
    // window (as the waiting room keeps it) stands in for it.
    engine.Scenes().Register(std::string(SceneNames::ROOM), [](engine::Engine& e) {
      engine::GameObject& canvas = engine::ui::CreateCanvas(e, "RoomCanvas")->gameObject();
      screens::InstantiateWindow<RoomWindow>(canvas, RoomWindow::TEMPLATE);
    });
  }

  // A game client named `nickname` in the lobby, connected and listing rooms.
  RoomClient& Lobby(const std::string& nickname, const std::string& account = {}) {
    RoomClient& client = room_.AddClient(nickname, Options());
    // Has to happen before the scene loads, because entering the lobby is what connects with the
    // ticket. A separate account lets two players share a nickname, as when "kim" joins as
    // "kim-phone" a room owned by another "kim".
    if (!account.empty()) client.S().SetRoomTicket(ClientRoom::Ticket(nickname, account));
    EXPECT_TRUE(client.E().LoadScene(SceneNames::LOBBY));
    // EXPECT and not ASSERT, since ASSERT needs a function returning void. After a failure the
    // client is returned all the same, and the test goes on outside the lobby.
    EXPECT_TRUE(room_.StepUntil([&] { return client.S().InLobby(); })) << nickname << " is not in the lobby";
    return client;
  }
  // A bare session named `owner` that creates a room and stays in it.
  MultiplayerClient& Owner(const std::string& owner, const OwnedRoom& made, const std::string& version) {
    // Each request here is answered only while the room steps, so the session waits to be ready
    // before it creates, and to be inside before it is returned. The reference belongs to room_.
    MultiplayerClient& session = room_.AddSession();
    session.Connect(ClientRoom::Ticket(owner), version);
    EXPECT_TRUE(room_.StepUntil([&] { return session.IsConnectedAndReady(); }));
    platform::multiplayer::RoomOptions options;
    options.MaxPlayers = made.maxPlayers;
    options.CustomRoomProperties = made.properties;
    // Names the properties the room passes on to the lobby; the list entries and filters of other
    // clients depend on them.
    for (std::string_view key : NetworkVocabulary::NORMAL_ROOM_LOBBY_KEYS)
      options.CustomRoomPropertiesForLobby.emplace_back(key);
    session.CreateRoom(made.name, options);
    EXPECT_TRUE(room_.StepUntil([&] { return session.InRoom(); })) << owner << " did not create " << made.name;
    return session;
  }
  // A bare session that joins the room `name`.
  MultiplayerClient& Member(const std::string& nickname, const std::string& name, const std::string& version) {
    // Same order as in Owner: ready first, then the join, then the wait until the session is
    // inside.
    MultiplayerClient& session = room_.AddSession();
    session.Connect(ClientRoom::Ticket(nickname), version);
    EXPECT_TRUE(room_.StepUntil([&] { return session.IsConnectedAndReady(); }));
    session.JoinRoom(name);
    EXPECT_TRUE(room_.StepUntil([&] { return session.InRoom(); })) << nickname << " did not join " << name;
    return session;
  }
  // The map comes before the password, so a locked room spells out the arguments between: Props(0,
  // false, false, 1, "", 0, "Secret"). Mode 0 is racing and 1 survival; `banned` is a
  // comma-separated list such as "kim,lee,". Numbers are cast to int32 so that the stored Value
  // has one fixed type.
  static ValueMap Props(int mode, bool trap, bool team, int players = 1, std::string banned = "", int map = 0,
                        std::string password = "") {
    return {{"mode", Value(static_cast<std::int32_t>(mode))},
            {"players", Value(static_cast<std::int32_t>(players))},
            {"map", Value(static_cast<std::int32_t>(map))},
            {"isTrap", Value(trap)},
            {"isTeam", Value(team)},
            {"banned", Value(std::move(banned))},
            {"password", Value(std::move(password))}};
  }

  // Null when the scene object is absent or lacks the component, for instance once another scene
  // is active.
  static LobbyScene* Scene(RoomClient& client) {
    engine::GameObject* object = client.E().Find("LobbyScene");
    return object != nullptr ? object->GetComponent<LobbyScene>() : nullptr;
  }
  // Needs a client whose Managers singleton exists; the cast holds because SetUp's factory makes
  // nothing but LobbyBackend.
  static LobbyBackend& Backend(RoomClient& client) {
    return *static_cast<LobbyBackend*>(client.E().GetSingleton<Managers>()->Backend.get());
  }
  static CountingAd& Ad(RoomClient& client) {
    return *static_cast<CountingAd*>(client.E().GetSingleton<Managers>()->Ad.get());
  }
  // Finding an object does not mean it is on screen; ShownAt and Press test ActiveInHierarchy on
  // top of this.
  static engine::GameObject* At(RoomClient& client, const std::string& path) { return client.E().Find(path, true); }
  static std::string Ui(const std::string& path) { return "LobbyCanvas/" + path; }
  // On a missing object or component it returns a text with the path, so a failed comparison says
  // where it looked instead of crashing.
  static std::string TextAt(RoomClient& client, const std::string& path) {
    engine::GameObject* object = At(client, path);
    auto* text = object != nullptr ? object->GetComponent<engine::Text>() : nullptr;
    return text != nullptr ? text->text : "<no text at " + path + ">";
  }
  // A missing object and an inactive one both give false.
  static bool ShownAt(RoomClient& client, const std::string& path) {
    engine::GameObject* object = At(client, path);
    return object != nullptr && object->ActiveInHierarchy();
  }
  // The room entries on the list, in their order, by room name.
  static std::vector<std::string> Listed(RoomClient& client) {
    std::vector<std::string> names;
    engine::GameObject* list = At(client, Ui("Rooms/Viewport/Content"));
    // A marker instead of an empty vector, so that Listed().empty() holds only for a list that
    // exists.
    if (list == nullptr) return {"<no list>"};
    for (engine::Transform* child : list->transform().Children()) {
      // An entry marked for destruction can still be a child of the list; counting it would show
      // old and new entries together after a rebuild.
      if (child->gameObject().IsDestroying()) continue;
      if (auto* item = child->gameObject().GetComponent<RoomListItem>()) names.push_back(item->Room().name);
    }
    return names;
  }
  // Finds the first live entry of that name, or null. The list may be rebuilt as the room steps,
  // so look the entry up again rather than keep the pointer.
  static engine::GameObject* Entry(RoomClient& client, const std::string& room) {
    engine::GameObject* list = At(client, Ui("Rooms/Viewport/Content"));
    if (list == nullptr) return nullptr;
    for (engine::Transform* child : list->transform().Children()) {
      auto* item = child->gameObject().GetComponent<RoomListItem>();
      if (!child->gameObject().IsDestroying() && item != nullptr && item->Room().name == room)
        return &child->gameObject();
    }
    return nullptr;
  }
  // Presses the button at `path` as a finger would, inside the client's frame.
  void Press(RoomClient& client, const std::string& path) {
    // A failed ASSERT leaves only this helper; the calling test carries on with its next line.
    engine::GameObject* object = At(client, path);
    ASSERT_NE(object, nullptr) << path;
    auto* button = object->GetComponent<engine::Button>();
    ASSERT_NE(button, nullptr) << path;
    // Invoke calls the handlers directly and would work on a hidden button too, so visibility has
    // to be checked by hand.
    ASSERT_TRUE(object->ActiveInHierarchy()) << path << " is not on the screen";
    room_.Run(client, [button] { button->onClick.Invoke(); });
  }
  // Goes by room name rather than path, since entries come and go with the list; Entry already
  // leaves out those being destroyed.
  void Touch(RoomClient& client, const std::string& roomName) {
    engine::GameObject* entry = Entry(client, roomName);
    ASSERT_NE(entry, nullptr) << roomName << " is not listed";
    auto* button = entry->GetComponent<engine::Button>();
    ASSERT_NE(button, nullptr);
    room_.Run(client, [button] { button->onClick.Invoke(); });
  }
  // `option` is the index in the dropdown: for the mode filter 0 is all, 1 racing and 2 survival.
  // The filter test reads the list right afterwards without stepping.
  void Choose(RoomClient& client, const std::string& path, int option) {
    engine::GameObject* object = At(client, path);
    ASSERT_NE(object, nullptr) << path;
    auto* dropdown = object->GetComponent<engine::Dropdown>();
    ASSERT_NE(dropdown, nullptr) << path;
    room_.Run(client, [dropdown, option] { dropdown->SetValue(option); });
  }
  // Sets the whole text in one go, replacing what was there, so repeated attempts need no clearing
  // in between.
  void Type(RoomClient& client, const std::string& path, const std::string& text) {
    engine::GameObject* object = At(client, path);
    ASSERT_NE(object, nullptr) << path;
    auto* field = object->GetComponent<engine::InputField>();
    ASSERT_NE(field, nullptr) << path;
    room_.Run(client, [field, text] { field->SetText(text); });
  }
  // Whether the client has asked for the waiting room (loaded through the service).
  bool InRoomScene(RoomClient& client) {
    return room_.StepUntil([&] { return client.E().ActiveSceneName() == SceneNames::ROOM; });
  }

  static std::string Localized(std::string_view key) { return platform::Localization::Get(key); }
  // Matches the complete text against everything shown since the last ClearHistory, by whichever
  // client. Clear the history before waiting for the same message again.
  static bool Toasted(const std::string& text) {
    const auto& history = platform::Toast::History();
    return std::find(history.begin(), history.end(), text) != history.end();
  }

  // Draws the client's frames from now on; Shoot saves the next one to $NINJA_SCREEN_SHOTS/<name>.
  void Draw(RoomClient& client) {
    platform::ToastView::Create(client.E());
    renderer_ = std::make_unique<engine::Renderer>(WIDTH, HEIGHT);
    client.E().OwnedModule<engine::RenderModule>().SetTarget(renderer_.get());
  }
  // Lets three steps pass first so that recent changes reach the picture. Without a preceding Draw
  // it only steps.
  void Shoot(const char* name) {
    room_.Step(3);
    if (renderer_) test_support::SaveScreenshot(*renderer_, name);
  }

  static constexpr int WIDTH = 540, HEIGHT = 1110;
  ClientRoom room_;

 private:
  std::unique_ptr<engine::Renderer> renderer_;
};

}  // namespace game::testing
