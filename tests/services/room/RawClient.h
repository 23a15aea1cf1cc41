#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "protocol/MessageCodec.h"
#include "services/room/LoopbackNetwork.h"
#include "services/room/ServerLog.h"
#include "tests/support/room/TestTickets.h"

namespace roomserver::testing {

// A client that speaks the protocol message by message over the in-memory network, and keeps
// everything the server sent it.
class RawClient {
 public:
  // From an address of its own unless `address` names one.
  explicit RawClient(LoopbackNetwork& network, std::string address = {})
      : transport_(network.CreateClient(std::move(address))) {
    transport_->Connect();
  }

  template <class M>
  void Send(const M& message, protocol::Channel channel = protocol::Channel::Reliable) {
    transport_->Send(channel, protocol::EncodePacket(message));
  }
  // Skips the encoder, so a test can send bytes that no valid message would produce.
  void SendRaw(std::vector<std::uint8_t> packet) { transport_->Send(protocol::Channel::Reliable, std::move(packet)); }
  void Disconnect() { transport_->Disconnect(); }

  // Takes in what has arrived.
  void Poll() {
    while (auto event = transport_->Poll()) {
      if (event->kind == protocol::TransportEvent::Kind::Connected) connected = true;
      if (event->kind == protocol::TransportEvent::Kind::Disconnected) {
        disconnected = true;
        reason = event->reason;
      }
      if (event->kind != protocol::TransportEvent::Kind::Received) continue;
      ++packets;
      std::vector<std::span<const std::uint8_t>> bodies;
      std::string error;
      // The spans in bodies do not own their bytes, so they are decoded while the event still
      // exists. A failed ASSERT leaves only Poll(): the test is marked failed but its caller
      // carries on.
      ASSERT_TRUE(protocol::SplitPacket(event->packet, bodies, error)) << error;
      for (auto body : bodies) {
        auto message = protocol::DecodeServerMessage(body, error);
        ASSERT_TRUE(message.has_value()) << error;
        received.push_back(std::move(*message));
      }
    }
  }

  template <class M>
  std::vector<M> All() const {
    std::vector<M> found;
    for (const auto& message : received) {
      if (const M* typed = std::get_if<M>(&message)) found.push_back(*typed);
    }
    return found;
  }
  // Searches from the newest message back. The pointer leads into received, so it must not be used
  // after a later Poll() or Clear(); All() returns copies instead.
  template <class M>
  const M* Last() const {
    for (auto it = received.rbegin(); it != received.rend(); ++it) {
      if (const M* typed = std::get_if<M>(&*it)) return typed;
    }
    return nullptr;
  }
  // Leaves connected, disconnected and reason alone, so a drop stays visible after clearing.
  void Clear() {
    received.clear();
    packets = 0;
  }

  bool connected = false;
  bool disconnected = false;
  protocol::DisconnectReason reason = protocol::DisconnectReason::None;
  std::vector<protocol::ServerMessage> received;
  // Can be lower than the number of messages, since one packet may carry several.
  int packets = 0;  // datagrams received

 private:
  std::unique_ptr<protocol::ClientTransport> transport_;
};

// The server core on the in-memory network, with raw clients and a copy of its log.
class ServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ServerLog::SetStderrEnabled(false);
    sink_ = ServerLog::AddSink([this](LogLevel, const std::string& line) { log.push_back(line); });
  }
  void TearDown() override {
    // The sink captures this fixture, so it has to be gone before the members are destroyed.
    ServerLog::RemoveSink(sink_);
    ServerLog::SetStderrEnabled(true);
  }

  // The server with `config`, holding the test ticket key unless `config` names a key.
  void MakeNetwork(ServerConfig config) {
    if (!config.ticketKey) config.ticketKey = test_support::TestTicketKey();
    LoopbackNetwork::Options options;
    options.config = std::move(config);
    network = std::make_unique<LoopbackNetwork>(std::move(options));
  }
  LoopbackNetwork& Net() {
    if (!network) MakeNetwork({});
    return *network;
  }

  // Lets everything in flight arrive (both ways) and every client read it, held state
  // messages included (the clock moves on by their batch time).
  void Pump() {
    for (int i = 0; i < 3; ++i) {
      Net().Pump();
      for (auto& client : clients) client->Poll();
    }
    // The clock moves only if something is held, so tests that compare exact times are not
    // disturbed. Advance() delivers as well, which is why reading is enough afterwards.
    if (!Net().Server().HasHeldMessages()) return;
    Net().Advance(Net().Server().Config().stateBatchMs);
    for (auto& client : clients) client->Poll();
  }

  // The Hello of a client whose ticket names `nickname` (and `account`; empty: an account of its own).
  static protocol::Hello HelloOf(const std::string& nickname, const std::string& version = "1.0",
                                 const std::string& account = {}) {
    return protocol::Hello{protocol::PROTOCOL_VERSION, version, test_support::TestTicket(nickname, account)};
  }

  // A client past the handshake.
  RawClient& Connect(const std::string& nickname, const std::string& version = "1.0", std::string address = {},
                     const std::string& account = {}) {
    clients.push_back(std::make_unique<RawClient>(Net(), std::move(address)));
    RawClient& client = *clients.back();
    Pump();
    client.Send(HelloOf(nickname, version, account));
    Pump();
    EXPECT_NE(client.Last<protocol::Welcome>(), nullptr) << nickname << " was not welcomed";
    client.Clear();
    return client;
  }

  // A client in the room `name` (created when `create`).
  RawClient& InRoom(const std::string& nickname, const std::string& room, bool create,
                    protocol::RoomOptionsWire options = {}) {
    // Connect() has emptied received, so the JoinedRoom found below answers this request. It is
    // left there, and options count only when the room is created.
    RawClient& client = Connect(nickname);
    if (create) {
      client.Send(protocol::CreateRoom{room, {}, std::move(options)});
    } else {
      client.Send(protocol::JoinRoom{room, ""});
    }
    Pump();
    EXPECT_NE(client.Last<protocol::JoinedRoom>(), nullptr) << nickname << " is not in " << room;
    return client;
  }

  std::size_t LinesContaining(const std::string& text) const {
    std::size_t count = 0;
    for (const std::string& line : log) count += line.find(text) != std::string::npos ? 1 : 0;
    return count;
  }

  // Declared before clients and so destroyed after them, since their transports come from it.
  std::unique_ptr<LoopbackNetwork> network;
  // Held by pointer so that the references Connect() and InRoom() return stay valid as the vector
  // grows.
  std::vector<std::unique_ptr<RawClient>> clients;
  std::vector<std::string> log;

 private:
  int sink_ = 0;
};

}  // namespace roomserver::testing
