#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIComponents.h"
#include "engine/ui/UISystem.h"
#include "game/chat/ChatContent.h"
#include "game/chat/ChattingScroll.h"
#include "game/core/CoreContent.h"
#include "game/rooms/NetEvent.h"
#include "platform/multiplayer/MultiplayerService.h"
#include "platform/multiplayer/ValueConversion.h"
#include "tests/support/room/ClientRoom.h"

namespace game::testing {

// Counts the chat events a client receives.
class ChatEvents : public platform::multiplayer::MultiplayerCallbacks {
 public:
  void OnEvent(const platform::multiplayer::EventData& event) override {
    if (event.Code == NetEvent::CHAT) ++count;
  }
  int count = 0;
};

// Game clients in one room of the shared test room, each in a scene that holds nothing but
// the chat box made from its template.
class ChatTest : public ::testing::Test {
 protected:
  static constexpr const char* SCENE = "ChatScene";

  struct Client : test_support::RoomClient {
    ChattingScroll* chat = nullptr;
  };

  explicit ChatTest(test_support::Transport transport = test_support::Transport::InMemory)
      : room({.transport = transport}) {}

  static void Install(engine::Engine& engine) {
    InstallCore(engine);
    engine::RegisterUIComponents(engine::ComponentRegistry::Global());
    InstallChat(engine);
    // Made before anything arrives over the network (see CharacterRoomTest::Game).
    engine::UISystem::Of(engine);
    engine.Scenes().Register(SCENE, [](engine::Engine& e) { e.Instantiate(ChattingScroll::TEMPLATE); });
  }

  Client& Enter(const std::string& nickname) {
    Client& client = room.Enter<Client>(nickname, {.install = Install, .scene = SCENE, .version = {}});
    for (engine::GameObject* root : client.E().RootObjects()) {
      if ((client.chat = root->GetComponentInChildren<ChattingScroll>()) != nullptr) break;
    }
    EXPECT_NE(client.chat, nullptr) << nickname << ": no chat box in the scene";
    return client;
  }

  // Types `text` into the client's field and presses Enter, as a player does.
  void Say(Client& client, const std::string& text) {
    engine::InputField& field = *client.chat->ChatField;
    room.Run(client, [&] { field.ActivateInputField(); });
    client.E().Input().QueueText(text);
    room.Step();
    Press(client, engine::Key::Return);
  }
  void Press(Client& client, engine::Key key) {
    client.E().Input().QueueKey(key, true);
    room.Step();
    client.E().Input().QueueKey(key, false);
    room.Step();
  }
  // Clicks the fold button.
  void Fold(Client& client) {
    engine::GameObject* button = client.E().Find("ChattingScroll/ChatScroll/HideButton", true);
    ASSERT_NE(button, nullptr);
    room.Run(client, [button] { button->GetComponent<engine::Button>()->onClick.Invoke(); });
  }
  // Raises a chat event as any client could, payload and all.
  void RaiseChat(Client& client, const std::string& name, const std::string& text) {
    namespace mp = platform::multiplayer;
    const mp::ValueArray payload{mp::ToValue(name), mp::ToValue(text)};
    ASSERT_TRUE(client.S().RaiseEvent(NetEvent::CHAT, mp::ToValue(payload),
                                      {.Receivers = mp::EventReceivers::All, .TargetActors = {}}));
  }
  static const std::string& Log(const Client& client) { return client.chat->Content->text; }

  test_support::ClientRoom room;
};

}  // namespace game::testing
