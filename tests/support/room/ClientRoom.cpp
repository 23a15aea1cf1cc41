/*
 * Plays several game clients and one room server in a single process for a test to step. The
 * constructor picks the server: a loopback network that Step moves, or an ENet server on a thread
 * of its own. Build and AddSession tie new members to it through the same two functions,
 * MakeTransport and NowMs. Connecting, entering a room and Run all advance time through Step, and
 * a wait that fails is reported to the test and returned as false. Members must go before the
 * server they talk to, which the destructor sees to.
 */
#include "tests/support/room/ClientRoom.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>

#include "platform/multiplayer/EnetClientTransport.h"

namespace test_support {

using platform::multiplayer::MultiplayerClient;
using platform::multiplayer::MultiplayerService;
using platform::multiplayer::Room;

namespace {

// Passes everything to the real transport and keeps it in `slot` while it lives, so a test can
// put raw bytes on the connection.
class TapTransport final : public protocol::ClientTransport {
 public:
  // The slot gets the inner transport's plain pointer while the tap keeps ownership, so that
  // pointer is good only until the tap dies.
  TapTransport(std::unique_ptr<protocol::ClientTransport> inner, std::shared_ptr<protocol::ClientTransport*> slot)
      : inner_(std::move(inner)), slot_(std::move(slot)) {
    *slot_ = inner_.get();
  }
  ~TapTransport() override {
    // A newer tap on the same slot may have taken it over already; clearing it then would make
    // SendRaw drop bytes on a live connection.
    if (*slot_ == inner_.get()) *slot_ = nullptr;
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
  std::shared_ptr<protocol::ClientTransport*> slot_;
};

std::int64_t SteadyMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// The members `room` counts, or nothing when it is not the room called `name`.
std::optional<int> MembersIn(const Room* room, const std::string& name) {
  // No value is not the same as a count of 0: callers skip a member that is elsewhere instead of
  // comparing its count.
  if (room == nullptr || room->Name() != name) return std::nullopt;
  return room->PlayerCount();
}

}  // namespace

std::string TransportName(const ::testing::TestParamInfo<Transport>& info) {
  return info.param == Transport::InMemory ? "InMemory" : "Enet";
}

void RoomClient::SendRaw(std::vector<std::uint8_t> bytes) const {
  if (*connection_ != nullptr) (*connection_)->Send(protocol::Channel::Reliable, std::move(bytes));
}

roomserver::ServerConfig ClientRoom::ServerSettings() {
  roomserver::ServerConfig config = WithTestTicketKey();
  config.seed = 1;
  config.maxClientsPerAddress = config.maxClients;
  return config;
}

// Rounds because the float quotient can land just below a whole number, where truncation would
// lose a frame. With a frame of 0.02 s, 1.5 s gives 75.
int ClientRoom::Frames(float seconds) { return static_cast<int>(std::lround(seconds / FRAME)); }

ClientRoom::ClientRoom() : ClientRoom(Options{}) {}

ClientRoom::ClientRoom(Options options) {
  if (options.transport == Transport::InMemory) {
    network_ = std::make_unique<roomserver::LoopbackNetwork>(
        roomserver::LoopbackNetwork::Options{.config = options.server, .latencyMs = options.latencyMs});
    return;
  }
  // Port 0 lets the system choose a free port; MakeTransport later asks ServerPort for the chosen
  // one.
  options.server.port = 0;
  enetServer_ = std::make_unique<roomserver::EnetRoomServer>(options.server);
  std::string error;
  // Starting on the caller's thread lets a failure be reported here. No server thread exists then,
  // which is why the destructor checks joinable.
  if (!enetServer_->Start(error)) {
    ADD_FAILURE() << "the ENet room server did not start: " << error;
    return;
  }
  serverThread_ = std::thread([this] { enetServer_->Run(stopServer_); });
}

ClientRoom::~ClientRoom() {
  // Engines first: a derived client's members (callback targets) stay valid while its engine closes.
  for (auto& client : clients_) client->engine_.reset();
  clients_.clear();
  sessions_.clear();
  // The ENet server runs until here, so clients closing above still have a peer. The join must
  // finish before enetServer_ is destroyed, because the thread is using it.
  stopServer_.store(true);
  if (serverThread_.joinable()) serverThread_.join();
}

std::int64_t ClientRoom::NowMs() const { return network_ ? network_->Now() : SteadyMs(); }

std::unique_ptr<protocol::ClientTransport> ClientRoom::MakeTransport() {
  if (network_) return network_->CreateClient();
  return std::make_unique<platform::multiplayer::EnetClientTransport>("127.0.0.1", ServerPort());
}

void ClientRoom::Build(std::unique_ptr<RoomClient> made, const std::string& nickname, const ClientOptions& options) {
  RoomClient& client = *made;
  client.engine_ = std::make_unique<engine::Engine>(
      engine::EngineOptions{.settingsFile = client.scratch_.Path("settings.json"), .headless = true});
  engine::Engine& engine = *client.engine_;
  if (options.install) options.install(engine);
  if (!engine.Scenes().Contains(options.scene)) engine.Scenes().Register(options.scene, [](engine::Engine&) {});
  EXPECT_TRUE(engine.LoadSceneNow(options.scene)) << nickname << ": the scene " << options.scene;
  MultiplayerService& service = MultiplayerService::Of(engine);
  client.service_ = &service;
  service.SetNickName(nickname);
  service.SetRoomTicket(TestTicket(nickname));
  if (!options.version.empty()) service.SetGameVersion(options.version);
  service.SetClock([this] { return NowMs(); });
  // The lambda shares ownership of the slot but holds the room as a plain pointer, as the clock
  // does, so neither may be called once the room is gone.
  service.SetTransportFactory(
      [this, slot = client.connection_] { return std::make_unique<TapTransport>(MakeTransport(), slot); });
  clients_.push_back(std::move(made));
}

MultiplayerClient& ClientRoom::AddSession() {
  // Held by unique_ptr, so the returned reference survives the vector growing. A session's
  // transport is not wrapped in a tap.
  sessions_.push_back(
      std::make_unique<MultiplayerClient>([this] { return MakeTransport(); }, [this] { return NowMs(); }));
  return *sessions_.back();
}

std::unique_ptr<RoomClient> ClientRoom::Detach(RoomClient& client) {
  auto found = std::find_if(clients_.begin(), clients_.end(), [&](const auto& each) { return each.get() == &client; });
  if (found == clients_.end()) {
    ADD_FAILURE() << "Detach: " << client.S().NickName() << " is not a client of this room";
    return nullptr;
  }
  // Only the owning pointer moves; the client keeps its address, so references a test already
  // holds stay valid. The erase then removes the emptied entry.
  std::unique_ptr<RoomClient> detached = std::move(*found);
  clients_.erase(found);
  return detached;
}

bool ClientRoom::Connect(RoomClient& client) {
  MultiplayerService& service = client.S();
  // A refusal is reported without returning, so the wait below still runs and can add a second
  // failure.
  EXPECT_TRUE(service.ConnectUsingSettings()) << service.NickName() << " could not start connecting";
  const bool ready = StepUntil([&service] { return service.IsConnectedAndReady(); });
  EXPECT_TRUE(ready) << service.NickName() << " did not connect";
  return ready;
}

bool ClientRoom::CreateRoom(RoomClient& client, const std::string& room,
                            const platform::multiplayer::RoomOptions& options) {
  EXPECT_TRUE(client.S().CreateRoom(room, options)) << client.S().NickName() << " could not ask for " << room;
  return Entered(client, room);
}

bool ClientRoom::JoinRoom(RoomClient& client, const std::string& room) {
  EXPECT_TRUE(client.S().JoinRoom(room)) << client.S().NickName() << " could not ask to join " << room;
  return Entered(client, room);
}

bool ClientRoom::Entered(RoomClient& client, const std::string& room) {
  MultiplayerService& service = client.S();
  const bool inRoom = StepUntil([&service] { return service.InRoom(); });
  EXPECT_TRUE(inRoom) << service.NickName() << " is not in " << room;
  if (!inRoom) return false;
  const std::string name = service.CurrentRoom()->Name();
  // Members already inside may still count one fewer when the newcomer arrives. This wait has its
  // own bound, so entering can take up to twice DEFAULT_MAX_FRAMES in memory.
  const bool met = StepUntil([&] { return EveryoneSeesEveryone(name); });
  EXPECT_TRUE(met) << "the members of " << name << " do not all see " << service.NickName();
  return met;
}

bool ClientRoom::AnyoneIn(const std::string& room) const {
  for (const auto& client : clients_) {
    // Tests whether there is a value, not the count itself, so a matching room that counts 0
    // members would still be found.
    if (MembersIn(client->S().CurrentRoom(), room)) return true;
  }
  for (const auto& session : sessions_) {
    if (MembersIn(session->CurrentRoom(), room)) return true;
  }
  return false;
}

bool ClientRoom::EveryoneSeesEveryone(const std::string& room) const {
  std::vector<int> counts;
  for (const auto& client : clients_) {
    if (auto members = MembersIn(client->S().CurrentRoom(), room)) counts.push_back(*members);
  }
  for (const auto& session : sessions_) {
    if (auto members = MembersIn(session->CurrentRoom(), room)) counts.push_back(*members);
  }
  // Looks for two unequal neighbours: counts 2, 2, 2 have none and pass, while 1, 2 fail. No
  // counts at all, or a single one, also pass.
  return std::adjacent_find(counts.begin(), counts.end(), std::not_equal_to<>()) == counts.end();
}

void ClientRoom::Step(int frames) {
  for (int i = 0; i < frames; ++i) {
    if (network_) network_->Advance(FRAME_MS, FRAME_MS);
    for (auto& client : clients_) client->engine_->RunFrame(FRAME);
    // Servicing comes before sending, so whatever it queues leaves in the same step.
    for (auto& session : sessions_) {
      session->Service();
      session->SendOutgoing();
    }
    if (!network_) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

void ClientRoom::StepSeconds(float seconds) { Step(Frames(seconds)); }

bool ClientRoom::StepUntil(const std::function<bool()>& done, int maxFrames) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(ENET_PATIENCE_SECONDS);
  for (int frame = 0; !done(); ++frame) {
    // One bound applies per transport: maxFrames is ignored over ENet, the deadline in memory. The
    // condition is asked before the first step, so one that already holds costs no step and a
    // maxFrames of 0 merely checks it.
    if (network_ ? frame >= maxFrames : std::chrono::steady_clock::now() > deadline) return done();
    Step();
  }
  return true;
}

void ClientRoom::Run(RoomClient& client, std::function<void()> work) {
  // The work waits in the engine's queue for the frame Step gives this client. Step does not reach
  // a detached client, so there the work stays queued and whatever it captured must live on.
  client.E().Post(std::move(work));
  Step();
}

}  // namespace test_support
