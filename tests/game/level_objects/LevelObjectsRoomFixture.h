#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "platform/multiplayer/MultiplayerService.h"
#include "tests/game/level_objects/HeadlessGameTest.h"
#include "tests/game/level_objects/LevelObjectsFixture.h"
#include "tests/support/room/ClientRoom.h"

namespace game::testing {

// Two game clients in one room of the shared in-memory room (test_support::ClientRoom, `room`):
// "alice" made it, for up to four, and is its master client; "bob" joined it. A subclass adds
// what each client's engine needs in InstallClient, before the scene loads and the clients
// connect.
class LevelObjectsRoomTest : public ::testing::Test, public LevelObjectBuilders {
 protected:
  using Client = test_support::RoomClient;

  virtual void InstallClient(engine::Engine& /*engine*/) {}

  void SetUp() override {
    test_support::ClientOptions game;
    game.install = [this](engine::Engine& client) { InstallClient(client); };
    platform::multiplayer::RoomOptions options;
    options.MaxPlayers = 4;
    alice_ = &room.Enter("alice", game, options);
    bob_ = &room.Enter("bob", game);
    ASSERT_FALSE(HasFailure()) << "alice and bob are not both in the room";
  }

  Client& Alice() { return *alice_; }
  Client& Bob() { return *bob_; }

  // The error lines of every client's engine, in order.
  std::vector<std::string> Errors() const { return room.Log().EngineErrors(); }
  std::size_t ErrorsContaining(std::string_view text) const { return CountContaining(Errors(), text); }

  // Declared before the room, so they outlive the clients' engines: the layers, and the
  // registry a subclass reads its templates with when it keeps one of its own.
  GameLayersScope layers;
  engine::ComponentRegistry registry;
  test_support::ClientRoom room;

 private:
  Client* alice_ = nullptr;
  Client* bob_ = nullptr;
};

}  // namespace game::testing
