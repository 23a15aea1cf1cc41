// The ENet host around the server core, over real sockets on loopback: what ENet would handle
// on its own before the core sees it.

#include <enet/enet.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "protocol/MessageCodec.h"
#include "services/room/EnetRoomServer.h"
#include "services/room/ServerLog.h"
#include "tests/services/room/EnetCrowd.h"

namespace roomserver {
namespace {

using Clock = std::chrono::steady_clock;

// The ENet server on a thread of its own, with a copy of its log.
class EnetServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ServerLog::SetStderrEnabled(false);
    sink_ = ServerLog::AddSink([this](LogLevel, const std::string& line) {
      std::lock_guard lock(mutex_);
      log_.push_back(line);
    });
    ServerConfig config = test_support::WithTestTicketKey();
    config.port = 0;
    server_ = std::make_unique<EnetRoomServer>(config);
    std::string error;
    ASSERT_TRUE(server_->Start(error)) << error;
    thread_ = std::thread([this] { server_->Run(stop_); });
  }
  void TearDown() override {
    stop_.store(true);
    if (thread_.joinable()) thread_.join();
    ServerLog::RemoveSink(sink_);
    ServerLog::SetStderrEnabled(true);
  }

  std::size_t LinesContaining(const std::string& text) {
    std::lock_guard lock(mutex_);
    std::size_t count = 0;
    for (const std::string& line : log_) count += line.find(text) != std::string::npos ? 1 : 0;
    return count;
  }

  std::unique_ptr<EnetRoomServer> server_;

 private:
  std::atomic<bool> stop_{false};
  std::thread thread_;
  int sink_ = 0;
  std::mutex mutex_;
  std::vector<std::string> log_;
};

// A client past the handshake on a plain ENet host (which sends packets of any size).
class RawEnetClient {
 public:
  explicit RawEnetClient(std::uint16_t port) {
    host_ = enet_host_create(nullptr, 1, protocol::CHANNEL_COUNT, 0, 0);
    if (host_ == nullptr) return;
    ENetAddress address{};
    enet_address_set_host_ip(&address, "127.0.0.1");
    address.port = port;
    peer_ = enet_host_connect(host_, &address, protocol::CHANNEL_COUNT, 0);
  }
  ~RawEnetClient() {
    if (host_ != nullptr) enet_host_destroy(host_);
  }

  bool Handshake(const std::string& nickname) {
    if (peer_ == nullptr) return false;
    bool welcomed = false;
    Serve(10, [&](const ENetEvent& event) {
      if (event.type == ENET_EVENT_TYPE_CONNECT) {
        Send(protocol::EncodePacket(
                 protocol::Hello{protocol::PROTOCOL_VERSION, "1.0", test_support::TestTicket(nickname)}),
             true);
      } else if (event.type == ENET_EVENT_TYPE_RECEIVE) {
        welcomed = welcomed || testing::CarriesWelcome(*event.packet);
      }
      return welcomed;
    });
    return welcomed;
  }

  void Send(const std::vector<std::uint8_t>& packet, bool reliable) {
    const enet_uint32 flags = reliable ? ENET_PACKET_FLAG_RELIABLE : ENET_PACKET_FLAG_UNRELIABLE_FRAGMENT;
    enet_peer_send(peer_, reliable ? 0 : 1, enet_packet_create(packet.data(), packet.size(), flags));
  }

  // The reason the server closed the connection with, or None when it has not within `seconds`.
  protocol::DisconnectReason WaitForDisconnect(double seconds) {
    auto reason = protocol::DisconnectReason::None;
    Serve(seconds, [&](const ENetEvent& event) {
      if (event.type == ENET_EVENT_TYPE_DISCONNECT) reason = static_cast<protocol::DisconnectReason>(event.data);
      return event.type == ENET_EVENT_TYPE_DISCONNECT;
    });
    return reason;
  }

 private:
  // Services the host until `handle` returns true for an event or `seconds` pass.
  template <class Handle>
  void Serve(double seconds, Handle handle) {
    const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
    ENetEvent event;
    while (Clock::now() < deadline) {
      if (enet_host_service(host_, &event, 10) <= 0) continue;
      const bool done = handle(event);
      if (event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
      if (done) return;
    }
  }

  ENetHost* host_ = nullptr;
  ENetPeer* peer_ = nullptr;
};

// ENet refuses a packet over its limit by dropping its fragments unseen; the server notices the
// first one and drops the sender with its reason and a log line, as for any oversized packet.
TEST_F(EnetServerTest, AnOversizedPacketDropsItsSender) {
  struct Case {
    const char* what;
    std::size_t bytes;
    bool reliable;
    const char* logged;
  };
  const Case cases[] = {
      {"one byte over, reliable", protocol::limits::PACKET_BYTES + 1, true, "packet of 65537 bytes"},
      {"4 MiB, reliable", 4u << 20, true, "packet of 4194304 bytes"},
      {"one byte over, unreliable", protocol::limits::PACKET_BYTES + 1, false, "packet of 65537 bytes"},
  };
  ASSERT_EQ(enet_initialize(), 0);
  int client = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RawEnetClient sender(server_->Port());
    const std::string nickname = "sender" + std::to_string(++client);
    ASSERT_TRUE(sender.Handshake(nickname));
    sender.Send(std::vector<std::uint8_t>(c.bytes, 0), c.reliable);
    EXPECT_EQ(sender.WaitForDisconnect(10), protocol::DisconnectReason::Oversized);
    EXPECT_EQ(LinesContaining("'" + nickname + "' (Oversized): " + c.logged), 1u);
  }
  // A packet at the limit is the core's to judge: it is read (and here refused as malformed).
  RawEnetClient atLimit(server_->Port());
  ASSERT_TRUE(atLimit.Handshake("at-limit"));
  atLimit.Send(std::vector<std::uint8_t>(protocol::limits::PACKET_BYTES, 0xFF), true);
  EXPECT_EQ(atLimit.WaitForDisconnect(10), protocol::DisconnectReason::ProtocolError);
}

}  // namespace
}  // namespace roomserver
