#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>

#include "platform/multiplayer/MultiplayerClient.h"
#include "platform/multiplayer/MultiplayerService.h"
#include "tests/support/room/ClientRoom.h"

namespace game::testing {

using platform::multiplayer::MultiplayerClient;
using platform::multiplayer::MultiplayerService;
using platform::multiplayer::Player;
using protocol::Value;

// The local member is a game client (an engine with the multiplayer service, so the static
// helpers read its room); the other members are bare sessions. All in one in-memory room.
class RoomFixture : public ::testing::Test {
 protected:
  MultiplayerService& Local() { return local_.S(); }

  void Step(int frames = 1) { room_.Step(frames); }
  bool StepUntil(const std::function<bool()>& done, int frames = 300) { return room_.StepUntil(done, frames); }

  // The local member creates the room (capacity: maximum occupancy).
  void CreateRoom(std::uint8_t maxPlayers, protocol::ValueMap properties = {}) {
    ASSERT_TRUE(room_.Connect(local_));
    platform::multiplayer::RoomOptions options;
    options.MaxPlayers = maxPlayers;
    options.CustomRoomProperties = std::move(properties);
    ASSERT_TRUE(room_.CreateRoom(local_, test_support::ClientRoom::ROOM, options));
  }

  // Another member joins with these properties already set.
  MultiplayerClient& Join(const std::string& nickname, protocol::ValueMap properties = {}) {
    MultiplayerClient& member = room_.AddSession();
    member.Connect(test_support::ClientRoom::Ticket(nickname), "");
    EXPECT_TRUE(StepUntil([&] { return member.IsConnectedAndReady(); }));
    member.JoinRoom(test_support::ClientRoom::ROOM);
    EXPECT_TRUE(StepUntil([&] { return member.InRoom(); }));
    EXPECT_TRUE(StepUntil([&] { return room_.EveryoneSeesEveryone(); }));
    if (!properties.empty()) {  // the master writes them: a member's own writes are held to the game's
      Player& seen = Seen(member);
      seen.SetCustomProperties(properties);
      EXPECT_TRUE(StepUntil([&] { return seen.CustomProperties() == properties; }));
    }
    return member;
  }

  // Writes the local member's properties and waits for the announcement.
  void SetLocal(const protocol::ValueMap& properties) {
    ASSERT_TRUE(Local().LocalPlayer()->SetCustomProperties(properties));
    ASSERT_TRUE(
        StepUntil([&] { return Holds(properties, [&](auto key) { return Local().LocalPlayer()->Property(key); }); }));
  }
  // Writes the room's properties and waits for the announcement.
  void SetRoom(const protocol::ValueMap& properties) {
    ASSERT_TRUE(Local().CurrentRoom()->SetCustomProperties(properties));
    ASSERT_TRUE(
        StepUntil([&] { return Holds(properties, [&](auto key) { return Local().CurrentRoom()->Property(key); }); }));
  }
  Player& Seen(const MultiplayerClient& member) {
    return *Local().CurrentRoom()->GetPlayer(member.LocalPlayer()->ActorNumber());
  }

 private:
  // Whether `read` gives every key its value; a null value: the key is gone.
  static bool Holds(const protocol::ValueMap& properties, const std::function<const Value*(std::string_view)>& read) {
    for (const auto& [key, value] : properties) {
      const Value* now = read(key);
      if (value.IsNull() ? now != nullptr : (now == nullptr || !(*now == value))) return false;
    }
    return true;
  }

  test_support::ClientRoom room_;
  test_support::RoomClient& local_ = room_.AddClient("local");
};

}  // namespace game::testing
