#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "common/room_tickets/RoomTicket.h"
#include "engine/headless/HeadlessHarness.h"
#include "game/backend/BackendManager.h"
#include "game/core/GameEvent.h"
#include "platform/events/EventBus.h"
#include "platform/localization/Localization.h"
#include "platform/toast/Toast.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/backend/BackendTestServer.h"

namespace game::testing {

using test_support::BackendTestServer;
using test_support::Storage;

// A headless engine, a real backend server on loopback and the backend manager between them,
// with the toasts and events of the run recorded.
class BackendManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Toast::ClearHistory();
    server = std::make_unique<BackendTestServer>(Storage::Sqlite, Config());
    harness = std::make_unique<engine::HeadlessHarness>(
        engine::HeadlessHarness::Options{.settingsFile = dir / "settings.json"});
    platform::EventBus::AddBroadcastObserver([this](std::string_view name) { events.emplace_back(name); });
    manager = MakeManager(clientVersion, dir / "identity.json");
  }
  void TearDown() override {
    manager.reset();
    harness.reset();
    server.reset();
    BackendManager::SetRoomConnector({});
    BackendManager::SetSelectedStage({});
  }

  // The shipped configuration with a room-ticket key, so the server hands out room tickets.
  virtual services::backend::TitleConfig Config() {
    services::backend::TitleConfig config = test_support::ShippedConfig();
    config.roomTicketKey = roomTicketKey;
    return config;
  }

  std::unique_ptr<BackendManager> MakeManager(const std::string& version, const std::filesystem::path& identity) {
    return std::make_unique<BackendManager>(
        BackendManager::Options{.serverUrl = server->Url(), .clientVersion = version, .identityFile = identity});
  }

  // Steps frames (letting the HTTP worker run between them) until `done` holds; false after 10 s.
  bool StepUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      harness->Step(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  // Steps until the manager has nothing in flight that the test can see: used before
  // asserting that something did not happen.
  void Settle(int frames = 30) {
    for (int i = 0; i < frames; ++i) {
      harness->Step(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }

  // The player's text of a localization key, as toasts show it.
  static std::string Localized(std::string_view key) { return platform::Localization::Get(key); }
  bool Toasted(std::string_view text) const { return ToastCount(text) > 0; }
  std::size_t ToastCount(std::string_view text) const {
    const auto& history = platform::Toast::History();
    return static_cast<std::size_t>(std::count(history.begin(), history.end(), std::string(text)));
  }
  std::size_t CountOf(std::string_view event) const {
    return static_cast<std::size_t>(std::count(events.begin(), events.end(), std::string(event)));
  }

  // A new device signs up with `name` and waits until its data, inventory and statistics are in.
  void SignUp(const std::string& name) {
    manager->Startup();
    ASSERT_TRUE(StepUntil([&] { return CountOf(GameEvent::NEW_USER) > 0; })) << "no NEW_USER";
    bool created = false;
    manager->CreateUser(name, [&] { created = true; });
    ASSERT_TRUE(StepUntil([&] { return created && manager->UserInventory() && manager->Rank() != 0; }));
  }

  std::string Balance(const char* currency) {
    return std::to_string(server->GetStore().GetInventory(manager->Id()).balances.at(currency));
  }

  test_support::ScratchFolder scratch_{"backend-manager"};
  const std::filesystem::path dir = scratch_.Path();
  std::string clientVersion = "0.1";
  const room_tickets::TicketKey roomTicketKey = *room_tickets::ParseTicketKey(room_tickets::NewTicketKeyText());
  std::unique_ptr<BackendTestServer> server;
  std::unique_ptr<engine::HeadlessHarness> harness;
  std::unique_ptr<BackendManager> manager;
  std::vector<std::string> events;

 private:
};

}  // namespace game::testing
