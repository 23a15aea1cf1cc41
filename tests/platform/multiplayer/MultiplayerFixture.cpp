/*
 * Gives the multiplayer tests their callback log, networked components, engine content and the
 * helpers that bring a client as far as a room. MakeWorld has to run first, because the client
 * helpers reach through world_. InRoom builds on Connected, which builds on AddClient; that hands
 * InstallContent to the world and registers the client's Recorder. From then on callbacks become
 * text lines that tests query, while the components spawned from the installed templates and
 * scenes store what remote calls and state streams delivered to them.
 */
#include "tests/platform/multiplayer/MultiplayerFixture.h"

#include <algorithm>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "platform/multiplayer/NetworkAnimator.h"

namespace platform::multiplayer::testing {

// ---------------------------------------------------------------------------------------
// Recorder

void Recorder::OnRoomListUpdate(const std::vector<RoomInfo>& changed) {
  std::string line = "RoomList";
  for (const RoomInfo& room : changed) {
    line += " " + room.name + (room.removed ? "(removed)" : "");
    // The list is applied as changes, so a room it doesn't name stays in the map. A closed or
    // hidden room is erased just like a removed one, yet its name goes into the line without
    // "(removed)".
    if (room.isOpen && room.isVisible && !room.removed) {
      rooms[room.name] = room;
    } else {
      rooms.erase(room.name);
    }
  }
  Note(line);
}

void Recorder::OnOwnershipRequest(NetworkView& view, Player& requester) {
  Note("OwnershipRequest " + std::to_string(view.ViewID) + " by " + requester.NickName());
  // The request is noted before the transfer, so its line precedes any line the transfer itself
  // causes.
  if (grantOwnershipRequests) view.TransferOwnership(&requester);
}

void Recorder::OnOwnershipTransfered(NetworkView& view, Player* previous) {
  // A null player on either side is written as "room", so handing an unowned view to Mina ends in
  // "from room to Mina".
  Note("OwnershipTransfered " + std::to_string(view.ViewID) + " from " +
       (previous != nullptr ? previous->NickName() : std::string("room")) + " to " +
       (view.Owner() != nullptr ? view.Owner()->NickName() : std::string("room")));
}

bool Recorder::Has(const std::string& line) const { return Count(line) > 0; }

std::size_t Recorder::Count(const std::string& line) const {
  // Compares whole lines; text with a varying tail has to be looked up through StartingWith.
  return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), line));
}

std::vector<std::string> Recorder::StartingWith(const std::string& prefix) const {
  std::vector<std::string> found;
  for (const std::string& line : lines) {
    if (line.starts_with(prefix)) found.push_back(line);
  }
  return found;
}

std::string Recorder::Keys(const Properties& changed) {
  std::string keys;
  // The comma goes before each pair except the first. With no changes the result is empty, and the
  // caller's line then ends in a space.
  for (const auto& [key, value] : changed) keys += (keys.empty() ? "" : ",") + key + "=" + value.ToString();
  return keys;
}

// ---------------------------------------------------------------------------------------
// Test components

void TestNinja::Awake() {
  RegisterRpc("ChangeSkin", &TestNinja::ChangeSkin);
  RegisterRpc("TryReady", &TestNinja::TryReady);
  RegisterRpc("OnPlayerEnd", &TestNinja::OnPlayerEnd);
  RegisterRpc("SuddenAttack", &TestNinja::SuddenAttack);
  if (NetworkView* view = networkView()) dataAtAwake = view->InstantiationData();
}

void TestNinja::OnNetworkInstantiate(const MessageInfo& info) {
  // 0 stands for a missing sender, while the initial -1 shows that this callback never ran.
  createdBy = info.Sender != nullptr ? info.Sender->ActorNumber() : 0;
}

void TestNinja::OnSerializeView(NetworkStream& stream, const MessageInfo& info) {
  if (stream.IsWriting()) {
    stream.SendNext(facing);
    stream.SendNext(position);
    return;
  }
  // Values must be read in the order the writing branch sends them: facing, then position.
  stream.ReceiveNext(facing);
  stream.ReceiveNext(position);
  ++statesRead;
  lastLag = Network().Time() - info.SentServerTime();
  lastSentMs = info.SentServerTimeMs;
}

void TestNinja::ChangeSkin(const std::string& skin, const MessageInfo& info) {
  calls.push_back("ChangeSkin " + skin + " from " +
                  std::to_string(info.Sender != nullptr ? info.Sender->ActorNumber() : 0));
}

void TestNinja::TryReady(Player* player, const MessageInfo& info) {
  // The players are compared by address, so "(the sender)" needs the argument to be the very
  // object in info.Sender. Two null pointers also compare equal.
  calls.push_back("TryReady " + (player != nullptr ? player->NickName() : std::string("null")) +
                  (player == info.Sender ? " (the sender)" : " (not the sender)"));
}

void TestNinja::OnPlayerEnd(const std::string& name) { calls.push_back("OnPlayerEnd " + name); }

void TestNinja::SuddenAttack(int index, engine::Vec3 where, bool data) {
  // Only x of the vector is recorded, and std::to_string gives it six decimals: 1.5 becomes
  // "1.500000".
  calls.push_back("SuddenAttack " + std::to_string(index) + " " + std::to_string(where.x) + " " +
                  (data ? "true" : "false"));
}

void TestManager::Awake() { RegisterRpc("OnGameTimer", &TestManager::OnGameTimer); }

void TestManager::Start() {
  const Room* room = Network().CurrentRoom();
  const protocol::Value* map = room != nullptr ? room->Property("map") : nullptr;
  // -1 covers three cases: no current room, no "map" property, or a value that holds no int.
  mapAtStart = map != nullptr && map->GetInt() != nullptr ? *map->GetInt() : -1;
}

void TestManager::OnGameTimer(int time) { timers.push_back(time); }

// ---------------------------------------------------------------------------------------
// Fixture

namespace {

engine::GameObject* BuildNetworked(engine::Engine& engine, const char* name, int ownership) {
  engine::GameObject* root = engine.CreateObject(name);
  // The view is added ahead of TestNinja, whose Awake asks for it to copy the instantiation data.
  root->AddComponent<NetworkView>()->OwnershipTransfer = ownership;
  root->AddComponent<TestNinja>();
  return root;
}

// The controller of the "Animated" template, built in memory: bools Jump and Run, triggers
// Attack and Wave, a float Speed; Idle loops, and any state goes to Attack on its trigger,
// which plays 0.2 s and returns to Idle.
std::shared_ptr<engine::AnimationController> TestController() {
  using engine::ParameterType;
  auto controller = std::make_shared<engine::AnimationController>();
  controller->path = "Animations/Test";
  controller->parameters = {{"Jump", ParameterType::Bool},
                            {"Run", ParameterType::Bool},
                            {"Attack", ParameterType::Trigger},
                            {"Wave", ParameterType::Trigger},
                            {"Speed", ParameterType::Float}};
  auto state = [](std::string name, bool loop) {
    engine::AnimatorState made;
    made.name = std::move(name);
    // Two frames at 10 per second give each state its 0.2 s length; the frames are null because no
    // image is needed to time them.
    made.frames = {nullptr, nullptr};
    made.frameRate = 10.0f;
    made.loop = loop;
    return made;
  };
  engine::AnimatorState attack = state("Attack", false);
  engine::AnimatorTransition back;
  // Targets are indices into controller->states, so 0 is Idle and 1 below is Attack. Reordering
  // that list would redirect both transitions.
  back.target = 0;
  back.hasExitTime = true;
  attack.transitions.push_back(back);
  controller->states = {state("Idle", true), attack};
  engine::AnimatorTransition onAttack;
  onAttack.target = 1;
  // Index 2 counts into the parameters list: Jump is 0, Run is 1, Attack is 2. A parameter
  // inserted before Attack would shift it.
  onAttack.conditions.push_back(engine::AnimatorCondition{.parameter = 2});
  controller->anyStateTransitions.push_back(onAttack);
  return controller;
}

engine::GameObject* BuildAnimated(engine::Engine& engine) {
  engine::GameObject* root = engine.CreateObject("Animated");
  root->AddComponent<NetworkView>();
  root->AddComponent<engine::Animator>()->controller = "Animations/Test";
  auto* sync = root->AddComponent<NetworkAnimator>();
  // Only Jump and Attack are listed for synchronization; Run, Wave and Speed are not.
  sync->SetParameterSynchronized("Jump", engine::ParameterType::Bool);
  sync->SetParameterSynchronized("Attack", engine::ParameterType::Trigger);
  return root;
}

void InstallContent(engine::Engine& engine) {
  // The controller is built once per InstallContent call and kept alive by the lambda, so repeated
  // loads in one engine share it. Other paths yield null.
  engine.Resources().SetLoader<engine::AnimationController>([controller = TestController()](const std::string& path) {
    return path == controller->path ? controller : nullptr;
  });
  engine.Scenes().Register("LobbyScene", [](engine::Engine&) {});
  engine.Scenes().Register("RoomScene", [](engine::Engine&) {});
  engine.Scenes().Register("MatchScene", [](engine::Engine& e) {
    engine::GameObject* manager = e.CreateObject("Manager");
    // The id is fixed in the scene, so the manager has the same one in every client that loads
    // MatchScene.
    manager->AddComponent<NetworkView>()->ViewID = 1;
    manager->AddComponent<TestManager>();
  });
  engine.Templates().Register("Crate", [](engine::Engine& e) { return BuildNetworked(e, "Crate", 0); });
  engine.Templates().Register("Rope", [](engine::Engine& e) { return BuildNetworked(e, "Rope", 1); });
  engine.Templates().Register("Animated", BuildAnimated);
  engine.Templates().Register("Plain", [](engine::Engine& e) { return e.CreateObject("Plain"); });
}

}  // namespace

void MultiplayerFixture::MakeWorld(Transport transport, std::int64_t latencyMs, roomserver::ServerConfig config) {
  // Destroys the old world before the new one is built; assignment alone would construct the new
  // one while the old still existed.
  world_.reset();
  world_ = std::make_unique<test_support::ClientRoom>(
      test_support::ClientRoom::Options{.transport = transport, .latencyMs = latencyMs, .server = std::move(config)});
}

TestClient& MultiplayerFixture::AddClient(const std::string& nickname, const std::string& version) {
  TestClient& client =
      World().AddClient<TestClient>(nickname, {.install = InstallContent, .scene = "LobbyScene", .version = version});
  client.S().SetAutomaticallySyncScene(true);
  // The recorder is registered by address, so the client must stay where it is while its service
  // can call back.
  client.S().AddCallbackTarget(&client.recorder);
  return client;
}

TestClient& MultiplayerFixture::Connected(const std::string& nickname, const std::string& version,
                                          const std::string& account) {
  TestClient& client = AddClient(nickname, version);
  // The ticket has to be set before Connect below. With an empty account no ticket is set here.
  if (!account.empty()) client.S().SetRoomTicket(test_support::ClientRoom::Ticket(nickname, account));
  World().Connect(client);
  return client;
}

TestClient& MultiplayerFixture::InRoom(const std::string& nickname, const std::string& room, bool create,
                                       RoomOptions options) {
  TestClient& client = Connected(nickname);
  // The options apply only when creating; a join ignores them.
  if (create) {
    World().CreateRoom(client, room, options);
  } else {
    World().JoinRoom(client, room);
  }
  return client;
}

}  // namespace platform::multiplayer::testing
