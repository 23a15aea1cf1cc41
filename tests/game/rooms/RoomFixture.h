/*
 * Runs a whole room inside one test process: a game client in an engine and any number of bare
 * sessions, joined by a loopback network with its own clock. Nothing moves unless Step is called,
 * so every request is followed by StepUntil on the result it should have. A test calls CreateRoom
 * first, then Join for each further member, and then SetLocal or SetRoom to change properties. The
 * helpers return only when the local client has seen the change, so a test can check it straight
 * away.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "platform/multiplayer/MultiplayerClient.h"
#include "platform/multiplayer/MultiplayerService.h"
#include "services/room/LoopbackNetwork.h"
#include "services/room/ServerLog.h"

namespace game::testing {

using platform::multiplayer::MultiplayerClient;
using platform::multiplayer::MultiplayerService;
using platform::multiplayer::Player;
using protocol::Value;

// The local member is a game client (an engine with the multiplayer service, so the static
// helpers read its room); the other members are bare sessions. All on the in-memory server.
class RoomFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    roomserver::ServerLog::SetStderrEnabled(false);
    engine::Log::SetStderrEnabled(false);
    local_ = std::make_unique<engine::Engine>();
    // A scene with nothing in it is enough, since the tests use only the engine's multiplayer
    // service.
    local_->Scenes().Register("Scene", [](engine::Engine&) {});
    local_->LoadSceneNow("Scene");
    // Transport and clock both come from network_, so timing follows the simulated time and not
    // the machine's.
    Local().SetTransportFactory([this] { return network_.CreateClient(); });
    Local().SetClock([this] { return network_.Now(); });
  }
  void TearDown() override {
    // The sessions and the engine go before network_, which their transport and clock callbacks
    // use.
    members_.clear();
    local_.reset();
    roomserver::ServerLog::SetStderrEnabled(true);
    engine::Log::SetStderrEnabled(true);
  }

  MultiplayerService& Local() { return MultiplayerService::Of(*local_); }

  // One step is 17 ms for the network and 0.017 s for the engine, so the two clocks advance
  // together. The local client runs before the sessions, so an answer that needs several exchanges
  // takes several steps.
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      network_.Advance(17, 17);
      local_->RunFrame(0.017f);
      for (auto& member : members_) {
        member->Service();
        member->SendOutgoing();
      }
    }
  }
  // The condition is tested before each step and once more after the last, so one that already
  // holds costs no time. The default of 300 frames is about 5.1 simulated seconds.
  template <class F>
  bool StepUntil(F done, int frames = 300) {
    for (int i = 0; i < frames && !done(); ++i) Step();
    return done();
  }

  // The local member creates the room (capacity: maximum occupancy).
  void CreateRoom(std::uint8_t maxPlayers, protocol::ValueMap properties = {}) {
    // The order matters: the name is set before connecting, and a room can be requested only once
    // the client is ready. A failed ASSERT leaves this helper but not the test that called it.
    Local().SetNickName("local");
    ASSERT_TRUE(Local().ConnectUsingSettings());
    ASSERT_TRUE(StepUntil([this] { return Local().IsConnectedAndReady(); }));
    platform::multiplayer::RoomOptions options;
    options.MaxPlayers = maxPlayers;
    options.CustomRoomProperties = std::move(properties);
    ASSERT_TRUE(Local().CreateRoom("room", options));
    ASSERT_TRUE(StepUntil([this] { return Local().InRoom(); }));
  }

  // Another member joins with these properties already set.
  MultiplayerClient& Join(const std::string& nickname, protocol::ValueMap properties = {}) {
    // Each session is held by pointer, so the reference returned from here stays valid when later
    // joins make the vector grow.
    members_.push_back(std::make_unique<MultiplayerClient>([this] { return network_.CreateClient(); },
                                                           [this] { return network_.Now(); }));
    MultiplayerClient& member = *members_.back();
    member.Connect(nickname, "");
    // These are EXPECT and not ASSERT because GoogleTest's fatal assertions need a function that
    // returns void.
    EXPECT_TRUE(StepUntil([&] { return member.IsConnectedAndReady(); }));
    member.JoinRoom("room");
    EXPECT_TRUE(StepUntil([&] { return member.InRoom(); }));
    // Properties are set after joining. The wait compares the whole map, so it ends when the local
    // client sees exactly these properties on the new member.
    if (!properties.empty()) {
      member.SetPlayerProperties(member.LocalPlayer()->ActorNumber(), properties);
      EXPECT_TRUE(StepUntil([&] {
        const Player* seen = Local().CurrentRoom()->GetPlayer(member.LocalPlayer()->ActorNumber());
        return seen != nullptr && seen->CustomProperties() == properties;
      }));
    }
    // The local client is in the room but not in members_, hence the + 1. With two sessions joined
    // the count must reach 3.
    EXPECT_TRUE(
        StepUntil([&] { return Local().CurrentRoom()->PlayerCount() == static_cast<int>(members_.size()) + 1; }));
    return member;
  }

  // Writes the local member's properties and waits for the announcement.
  void SetLocal(const protocol::ValueMap& properties) {
    ASSERT_TRUE(Local().LocalPlayer()->SetCustomProperties(properties));
    ASSERT_TRUE(StepUntil([&] {
      for (const auto& [key, value] : properties) {
        const Value* now = Local().LocalPlayer()->Property(key);
        // A null value asks for the key to be removed, so the wait is then for its absence;
        // otherwise it is for an equal value.
        if (value.IsNull() ? now != nullptr : (now == nullptr || !(*now == value))) return false;
      }
      return true;
    }));
  }
  // Keys not named here keep their values, so successive calls in one test build on each other.
  void SetRoom(const protocol::ValueMap& properties) {
    ASSERT_TRUE(Local().CurrentRoom()->SetCustomProperties(properties));
    ASSERT_TRUE(StepUntil([&] {
      for (const auto& [key, value] : properties) {
        const Value* now = Local().CurrentRoom()->Property(key);
        if (value.IsNull() ? now != nullptr : (now == nullptr || !(*now == value))) return false;
      }
      return true;
    }));
  }
  // The member as the local client knows it, not the session's own copy. The member must be in the
  // room, because the lookup is dereferenced unchecked.
  Player& Seen(const MultiplayerClient& member) {
    return *Local().CurrentRoom()->GetPlayer(member.LocalPlayer()->ActorNumber());
  }

 private:
  // Declared first and so destroyed last: the objects below hold callbacks that use it.
  roomserver::LoopbackNetwork network_;
  std::unique_ptr<engine::Engine> local_;
  std::vector<std::unique_ptr<MultiplayerClient>> members_;
};

}  // namespace game::testing
