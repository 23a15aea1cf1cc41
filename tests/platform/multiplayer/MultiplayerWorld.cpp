/*
 * Runs several game clients against one room server inside a single test process and records what
 * each of them sees. MultiplayerWorld owns either an in-memory network, whose clock moves only
 * when Step advances it, or an ENet server on its own thread. Connected and InRoom issue a request
 * and then call StepUntil, which keeps running client frames until the awaited state shows up in a
 * Recorder or service. The fixture installs its log sinks before a world exists and removes them
 * after the world is gone, since the server thread writes to one of them.
 */
#include "tests/platform/multiplayer/MultiplayerWorld.h"

#include <algorithm>
#include <chrono>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "platform/multiplayer/EnetClientTransport.h"
#include "platform/multiplayer/NetworkAnimator.h"
#include "services/room/ServerLog.h"

namespace platform::multiplayer::testing {

// ---------------------------------------------------------------------------------------
// Recorder

void Recorder::OnRoomListUpdate(const std::vector<RoomInfo>& changed) {
  std::string line = "RoomList";
  for (const RoomInfo& room : changed) {
    line += " " + room.name + (room.removed ? "(removed)" : "");
    // The map ends up holding just the rooms that are open, visible and not removed, as far as
    // updates have named them. Erasing a name that was never stored does nothing.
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
  // With the flag unset the request is only logged, and the test decides what happens to the view.
  if (grantOwnershipRequests) view.TransferOwnership(&requester);
}

void Recorder::OnOwnershipTransfered(NetworkView& view, Player* previous) {
  Note("OwnershipTransfered " + std::to_string(view.ViewID) + " from " +
       (previous != nullptr ? previous->NickName() : std::string("room")) + " to " +
       (view.Owner() != nullptr ? view.Owner()->NickName() : std::string("room")));
}

bool Recorder::Has(const std::string& line) const { return Count(line) > 0; }

std::size_t Recorder::Count(const std::string& line) const {
  return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), line));
}

std::vector<std::string> Recorder::StartingWith(const std::string& prefix) const {
  std::vector<std::string> found;
  for (const std::string& line : lines) {
    // Matches keep the order in which the callbacks arrived, so a test can check a sequence as
    // well as a number.
    if (line.starts_with(prefix)) found.push_back(line);
  }
  return found;
}

std::string Recorder::Keys(const Properties& changed) {
  std::string keys;
  for (const auto& [key, value] : changed) keys += (keys.empty() ? "" : ",") + key + "=" + value.ToString();
  return keys;
}

// ---------------------------------------------------------------------------------------
// Test components

void TestNinja::Awake() {
  // The registered strings are the names remote calls are addressed by, so renaming one means
  // changing the tests that send it.
  RegisterRpc("ChangeSkin", &TestNinja::ChangeSkin);
  RegisterRpc("TryReady", &TestNinja::TryReady);
  RegisterRpc("OnPlayerEnd", &TestNinja::OnPlayerEnd);
  RegisterRpc("SuddenAttack", &TestNinja::SuddenAttack);
  if (NetworkView* view = networkView()) dataAtAwake = view->InstantiationData();
}

void TestNinja::OnNetworkInstantiate(const MessageInfo& info) {
  // Keeps the actor number instead of the pointer, so the value can still be read after that
  // player has gone. 0 means there was no sender.
  createdBy = info.Sender != nullptr ? info.Sender->ActorNumber() : 0;
}

void TestNinja::OnSerializeView(NetworkStream& stream, const MessageInfo& info) {
  if (stream.IsWriting()) {
    stream.SendNext(facing);
    stream.SendNext(position);
    return;
  }
  // The stream carries no names, only a sequence, so a field added to the writing branch must be
  // read here at the same place.
  stream.ReceiveNext(facing);
  stream.ReceiveNext(position);
  ++statesRead;
  // Both times are in seconds on the server's clock, so the difference is the age of this state on
  // arrival. The writing branch returns earlier and leaves these fields alone.
  lastLag = Network().Time() - info.SentServerTime();
  lastSentMs = info.SentServerTimeMs;
}

void TestNinja::ChangeSkin(const std::string& skin, const MessageInfo& info) {
  calls.push_back("ChangeSkin " + skin + " from " +
                  std::to_string(info.Sender != nullptr ? info.Sender->ActorNumber() : 0));
}

void TestNinja::TryReady(Player* player, const MessageInfo& info) {
  // A null player is logged as "null" instead of being dereferenced, which lets a test see an
  // argument that did not resolve.
  calls.push_back("TryReady " + (player != nullptr ? player->NickName() : std::string("null")) +
                  (player == info.Sender ? " (the sender)" : " (not the sender)"));
}

void TestNinja::OnPlayerEnd(const std::string& name) { calls.push_back("OnPlayerEnd " + name); }

void TestNinja::SuddenAttack(int index, engine::Vec3 where, bool data) {
  calls.push_back("SuddenAttack " + std::to_string(index) + " " + std::to_string(where.x) + " " +
                  (data ? "true" : "false"));
}

void TestManager::Awake() { RegisterRpc("OnGameTimer", &TestManager::OnGameTimer); }

void TestManager::Start() {
  const Room* room = Network().CurrentRoom();
  const protocol::Value* map = room != nullptr ? room->Property("map") : nullptr;
  // GetInt returns a pointer that is null for a value of another type, so both pointers are
  // checked before the read.
  mapAtStart = map != nullptr && map->GetInt() != nullptr ? *map->GetInt() : -1;
}

void TestManager::OnGameTimer(int time) { timers.push_back(time); }

std::string TransportName(const ::testing::TestParamInfo<Transport>& info) {
  // Googletest appends this to the test name, so it must be unique per transport and hold only
  // letters, digits and underscores.
  return info.param == Transport::InMemory ? "InMemory" : "Enet";
}

// ---------------------------------------------------------------------------------------
// World

namespace {

// Passes everything to the real transport and lets a test put raw bytes on the connection.
class TapTransport final : public protocol::ClientTransport {
 public:
  // slot is a reference to a pointer owned elsewhere. It is aimed at the inner transport, so raw
  // bytes sent through it bypass this wrapper, and it must outlive the wrapper because the
  // destructor reads it again.
  TapTransport(std::unique_ptr<protocol::ClientTransport> inner, protocol::ClientTransport*& slot)
      : inner_(std::move(inner)), slot_(slot) {
    slot_ = inner_.get();
  }
  ~TapTransport() override {
    // Clears the slot only if it still points at this wrapper's transport. When a newer transport
    // was created before this one is destroyed, the slot already belongs to the newer one and must
    // be kept.
    if (slot_ == inner_.get()) slot_ = nullptr;
  }
  void Connect() override { inner_->Connect(); }
  void Send(protocol::Channel channel, std::vector<std::uint8_t> packet) override {
    inner_->Send(channel, std::move(packet));
  }
  void Flush() override { inner_->Flush(); }
  void Disconnect() override { inner_->Disconnect(); }
  std::optional<protocol::TransportEvent> Poll() override { return inner_->Poll(); }

 private:
  std::unique_ptr<protocol::ClientTransport> inner_;
  protocol::ClientTransport*& slot_;
};

std::int64_t SteadyMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

engine::GameObject* BuildNetworked(engine::Engine& engine, const char* name, int ownership) {
  engine::GameObject* root = engine.CreateObject(name);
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
    // 2 frames / 10 per second = 0.2 s, after which Attack's exit-time transition can leave for
    // Idle.
    made.frames = {nullptr, nullptr};
    made.frameRate = 10.0f;
    made.loop = loop;
    return made;
  };
  engine::AnimatorState attack = state("Attack", false);
  engine::AnimatorTransition back;
  // An index into controller->states, filled below as Idle (0) and Attack (1); onAttack's target
  // follows the same order.
  back.target = 0;
  back.hasExitTime = true;
  attack.transitions.push_back(back);
  controller->states = {state("Idle", true), attack};
  engine::AnimatorTransition onAttack;
  onAttack.target = 1;
  // Position 2 in the parameters list above is Attack, counted from 0, so the order of that list
  // matters here.
  onAttack.conditions.push_back(engine::AnimatorCondition{.parameter = 2});
  controller->anyStateTransitions.push_back(onAttack);
  return controller;
}

engine::GameObject* BuildAnimated(engine::Engine& engine) {
  engine::GameObject* root = engine.CreateObject("Animated");
  root->AddComponent<NetworkView>();
  root->AddComponent<engine::Animator>()->controller = "Animations/Test";
  auto* sync = root->AddComponent<NetworkAnimator>();
  sync->SetParameterSynchronized("Jump", engine::ParameterType::Bool);
  sync->SetParameterSynchronized("Attack", engine::ParameterType::Trigger);
  return root;
}

void InstallContent(engine::Engine& engine) {
  // The lambda owns the controller, so it lives as long as the loader. Each engine gets its own
  // from a separate InstallContent call, and clients share no animation data.
  engine.Resources().SetLoader<engine::AnimationController>([controller = TestController()](const std::string& path) {
    return path == controller->path ? controller : nullptr;
  });
  engine.Scenes().Register("LobbyScene", [](engine::Engine&) {});
  engine.Scenes().Register("RoomScene", [](engine::Engine&) {});
  engine.Scenes().Register("MatchScene", [](engine::Engine& e) {
    engine::GameObject* manager = e.CreateObject("Manager");
    // Set by hand because the scene creates this object locally on each client; equal ids let a
    // remote call find its counterpart.
    manager->AddComponent<NetworkView>()->ViewID = 1;
    manager->AddComponent<TestManager>();
  });
  engine.Templates().Register("Ninja", [](engine::Engine& e) { return BuildNetworked(e, "Ninja", 0); });
  engine.Templates().Register("Rope", [](engine::Engine& e) { return BuildNetworked(e, "Rope", 1); });
  engine.Templates().Register("Animated", BuildAnimated);
  engine.Templates().Register("Plain", [](engine::Engine& e) { return e.CreateObject("Plain"); });
}

}  // namespace

roomserver::ServerConfig MultiplayerWorld::ServerSettings() {
  roomserver::ServerConfig config;
  config.seed = 1;
  // Every client here comes from the same address, so a lower limit per address would turn some
  // away before the server is full.
  config.maxClientsPerAddress = config.maxClients;
  return config;
}

MultiplayerWorld::MultiplayerWorld(Transport transport, std::int64_t latencyMs, roomserver::ServerConfig config)
    : transport_(transport) {
  if (transport == Transport::InMemory) {
    roomserver::LoopbackNetwork::Options options;
    options.config = config;
    options.latencyMs = latencyMs;
    // latencyMs has an effect only on this branch; over ENet the delay is whatever loopback gives.
    network_ = std::make_unique<roomserver::LoopbackNetwork>(std::move(options));
    return;
  }
  // Port 0 lets the system pick a free port, so test processes running side by side don't collide.
  // Clients learn the real one through ServerPort.
  config.port = 0;
  enetServer_ = std::make_unique<roomserver::EnetRoomServer>(config);
  std::string error;
  if (!enetServer_->Start(error)) {
    // Records a failure without throwing. No thread is started then, which is why the destructor
    // asks joinable first.
    ADD_FAILURE() << "the ENet room server did not start: " << error;
    return;
  }
  serverThread_ = std::thread([this] { enetServer_->Run(stopServer_); });
}

MultiplayerWorld::~MultiplayerWorld() {
  // Clients must go first, since their clock and transport lambdas point into this world. Left to
  // member destruction they would go last: clients is declared before network_ and enetServer_,
  // and members die in reverse order.
  clients.clear();
  stopServer_.store(true);
  // The thread runs inside enetServer_ and reads stopServer_, so it has to end before either is
  // destroyed.
  if (serverThread_.joinable()) serverThread_.join();
}

// Simulated time in memory, steady-clock time over ENet. The two have different origins, so only
// differences between readings of one world mean anything.
std::int64_t MultiplayerWorld::NowMs() const { return network_ ? network_->Now() : SteadyMs(); }

MultiplayerWorld::Client& MultiplayerWorld::AddClient(const std::string& nickname, const std::string& version) {
  auto client = std::make_unique<Client>();
  client->engine = std::make_unique<engine::Engine>();
  engine::Engine& engine = *client->engine;
  InstallContent(engine);
  engine.LoadSceneNow("LobbyScene");
  MultiplayerService& service = MultiplayerService::Of(engine);
  client->service = &service;
  service.SetNickName(nickname);
  service.SetGameVersion(version);
  service.SetAutomaticallySyncScene(true);
  service.AddCallbackTarget(&client->recorder);

  // A shared slot for the client's live transport. It is null until the factory first runs, so
  // sendRaw before connecting does nothing, and a reconnect repoints it without sendRaw being
  // replaced.
  auto current = std::make_shared<protocol::ClientTransport*>(nullptr);
  client->sendRaw = [current](std::vector<std::uint8_t> bytes) {
    if (*current != nullptr) (*current)->Send(protocol::Channel::Reliable, std::move(bytes));
  };
  if (network_) {
    // The service has to read the simulated clock too, or its times would drift away from those of
    // the network that Step advances.
    service.SetClock([this] { return network_->Now(); });
    service.SetTransportFactory(
        [this, current] { return std::make_unique<TapTransport>(network_->CreateClient(), *current); });
  } else {
    const std::uint16_t port = ServerPort();
    service.SetTransportFactory([port, current] {
      return std::make_unique<TapTransport>(std::make_unique<EnetClientTransport>("127.0.0.1", port), *current);
    });
  }
  // The vector holds pointers, so the returned reference stays valid when later clients make it
  // grow.
  clients.push_back(std::move(client));
  return *clients.back();
}

void MultiplayerWorld::Step(int frames) {
  for (int i = 0; i < frames; ++i) {
    // The network moves before the clients run, so packets that fall due in these 17 ms can be
    // handled in the same frame. Engines are given the matching 0.017 s.
    if (network_) network_->Advance(FRAME_MS, FRAME_MS);
    for (auto& client : clients) client->engine->RunFrame(static_cast<float>(FRAME_MS) / 1000.0f);
    // The ENet server works in real time on its own thread; the short sleep gives it a chance to
    // answer between frames.
    if (!network_) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

// Over the real network the wait is bounded by wall time: generous, because a sanitizer build on
// a loaded machine can take seconds for what usually takes milliseconds.
bool MultiplayerWorld::StepUntil(const std::function<bool()>& done, int maxFrames) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  // The condition is tested before the first step, so one that already holds costs no frame. In
  // memory the default 600 frames amount to 600 * 17 = 10200 ms of simulated time.
  for (int frame = 0; !done(); ++frame) {
    if (network_ ? frame >= maxFrames : std::chrono::steady_clock::now() > deadline) return done();
    Step();
  }
  return true;
}

MultiplayerWorld::Client& MultiplayerWorld::Connected(const std::string& nickname, const std::string& version) {
  Client& client = AddClient(nickname, version);
  EXPECT_TRUE(client.S().ConnectUsingSettings());
  // A failed expectation doesn't end the test, so the client is returned even when it never
  // connected.
  EXPECT_TRUE(StepUntil([&client] { return client.recorder.Has("ConnectedToMaster"); }))
      << nickname << " did not connect";
  return client;
}

MultiplayerWorld::Client& MultiplayerWorld::InRoom(const std::string& nickname, const std::string& room, bool create,
                                                   RoomOptions options) {
  Client& client = Connected(nickname);
  if (create) {
    EXPECT_TRUE(client.S().CreateRoom(room, options));
  } else {
    EXPECT_TRUE(client.S().JoinRoom(room));
  }
  EXPECT_TRUE(StepUntil([&client] { return client.S().InRoom(); })) << nickname << " is not in " << room;
  // Everyone else has heard of the newcomer before the test goes on.
  const std::size_t members =
      client.S().InRoom() ? static_cast<std::size_t>(client.S().CurrentRoom()->PlayerCount()) : 0;
  StepUntil([&] {
    for (auto& other : clients) {
      // Only clients in the same room are waited for. With 3 members, one that still counts 2
      // keeps the loop stepping.
      if (other.get() != &client && other->S().InRoom() && other->S().CurrentRoom()->Name() == room &&
          static_cast<std::size_t>(other->S().CurrentRoom()->PlayerCount()) < members) {
        return false;
      }
    }
    return true;
  });
  return client;
}

// ---------------------------------------------------------------------------------------
// Fixture

void MultiplayerFixture::SetUp() {
  roomserver::ServerLog::SetStderrEnabled(false);
  engine::Log::SetStderrEnabled(false);
  sink_ =
      std::make_unique<engine::ScopedLogSink>([this](const engine::LogRecord& record) { log.push_back(record.text); });
  // With ENet this sink is called on the server's thread, hence the lock. The returned id is
  // needed to remove it in TearDown.
  serverSink_ = roomserver::ServerLog::AddSink([this](roomserver::LogLevel, const std::string& line) {
    std::lock_guard lock(serverLogMutex_);
    serverLog_.push_back(line);
  });
}

void MultiplayerFixture::TearDown() {
  // Destroying the world joins the server thread, and it still logs until then, so the sinks may
  // go only afterwards. Both capture this fixture and must not outlive it.
  world_.reset();
  roomserver::ServerLog::RemoveSink(serverSink_);
  sink_.reset();
  roomserver::ServerLog::SetStderrEnabled(true);
  engine::Log::SetStderrEnabled(true);
}

void MultiplayerFixture::MakeWorld(Transport transport, std::int64_t latencyMs, roomserver::ServerConfig config) {
  // Ends the old world, its server thread included, before the new one starts. The collected logs
  // are kept, so counts run on across worlds.
  world_.reset();
  world_ = std::make_unique<MultiplayerWorld>(transport, latencyMs, std::move(config));
}

std::size_t MultiplayerFixture::ServerLogLinesContaining(const std::string& text) const {
  // The server thread may be appending while the test counts, and growth of the vector would
  // invalidate the iterators.
  std::lock_guard lock(serverLogMutex_);
  return static_cast<std::size_t>(std::count_if(serverLog_.begin(), serverLog_.end(), [&](const std::string& line) {
    return line.find(text) != std::string::npos;
  }));
}

std::size_t MultiplayerFixture::LogLinesContaining(const std::string& text) const {
  std::size_t count = 0;
  // Counts lines, not occurrences: a line that contains the text twice adds 1. An empty text
  // matches every line.
  for (const std::string& line : log) count += line.find(text) != std::string::npos ? 1 : 0;
  return count;
}

}  // namespace platform::multiplayer::testing
