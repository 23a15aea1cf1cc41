/*
 * Runs two client engines against one in-memory network and steps them together. SetUp connects
 * both, creates the room as alice and joins it as bob, waiting after each request because answers
 * arrive only as frames are stepped. The inherited engine is neither client, and StepRoom does not
 * advance it. The observers are static, so one log hears reports from both clients.
 */
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "platform/multiplayer/MultiplayerService.h"
#include "services/room/LoopbackNetwork.h"
#include "services/room/ServerLog.h"
#include "tests/game/level_objects/LevelObjectsFixture.h"

namespace game::testing {

// Two game clients in one room on the in-memory server: "alice" made the room (and is its
// master client), "bob" joined it. A subclass adds what each client's engine needs in
// InstallClient, before the clients connect.
class LevelObjectsRoomTest : public LevelObjectsTest {
 protected:
  struct Client {
    std::unique_ptr<engine::Engine> engine;
    platform::multiplayer::MultiplayerService& S() const {
      return platform::multiplayer::MultiplayerService::Of(*engine);
    }
  };

  virtual void InstallClient(engine::Engine& /*engine*/) {}

  void SetUp() override {
    LevelObjectsTest::SetUp();
    roomserver::ServerLog::SetStderrEnabled(false);
    for (const char* nickname : {"alice", "bob"}) {
      Client& client = clients_.emplace_back(Client{std::make_unique<engine::Engine>()});
      client.engine->Scenes().Register("Scene", [](engine::Engine&) {});
      client.engine->LoadSceneNow("Scene");
      InstallClient(*client.engine);
      client.S().SetTransportFactory([this] { return network_.CreateClient(); });
      client.S().SetClock([this] { return network_.Now(); });
      client.S().SetNickName(nickname);
      ASSERT_TRUE(client.S().ConnectUsingSettings());
    }
    ASSERT_TRUE(StepUntil([&] { return Alice().S().IsConnectedAndReady() && Bob().S().IsConnectedAndReady(); }));
    platform::multiplayer::RoomOptions options;
    options.MaxPlayers = 4;
    ASSERT_TRUE(Alice().S().CreateRoom("room", options));
    ASSERT_TRUE(StepUntil([&] { return Alice().S().InRoom(); }));
    ASSERT_TRUE(Bob().S().JoinRoom("room"));
    ASSERT_TRUE(StepUntil([&] { return Bob().S().InRoom(); }));
    // Bob being in the room does not mean alice has heard of it yet, so wait for her count too.
    ASSERT_TRUE(StepUntil([&] { return Alice().S().CurrentRoom()->PlayerCount() == 2; }));
  }
  void TearDown() override {
    // The clients go first, while the server log is still quiet and before the base class resets
    // layers and observers.
    clients_.clear();
    roomserver::ServerLog::SetStderrEnabled(true);
    LevelObjectsTest::TearDown();
  }

  Client& Alice() { return clients_[0]; }
  Client& Bob() { return clients_[1]; }

  static constexpr float ROOM_FRAME = 0.017f;  // seconds per room frame
  void StepRoom(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      network_.Advance(17, 17);
      for (Client& client : clients_) client.engine->RunFrame(ROOM_FRAME);
    }
  }
  // The condition is tested before each frame, so one that already holds costs no step. The
  // default limit is 300 x 0.017 = 5.1 seconds of game time.
  bool StepUntil(const std::function<bool()>& done, int frames = 300) {
    for (int i = 0; i < frames && !done(); ++i) StepRoom();
    return done();
  }

  // Declared before the clients so that it outlives them: their transport and clock callbacks use
  // it.
  roomserver::LoopbackNetwork network_;
  std::vector<Client> clients_;
};

}  // namespace game::testing
