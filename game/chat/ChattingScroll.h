#pragma once

#include <string>
#include <string_view>

#include "engine/core/Ref.h"
#include "game/character/ChatPanel.h"
#include "platform/multiplayer/NetworkBehaviour.h"

namespace engine {
class ComponentRegistry;
class InputField;
class RectTransform;
class ScrollRect;
class Text;
}  // namespace engine

namespace game {

// The chat box of the waiting room and the match scenes: a scrolling log of the room's chat
// lines at the top of the screen, an input field under it, and a button that folds the log to
// a thin bar. A line typed here goes to every member (this client included) as a CHAT event;
// every CHAT event adds "sender: text" to the log under the nickname of the member the server
// stamped as its sender, whatever name the payload carries. The box is the screen canvas
// TEMPLATE: a scene places it by instantiating that path.
class ChattingScroll : public platform::multiplayer::NetworkBehaviour, public IChatPanel {
 public:
  static constexpr std::string_view TEMPLATE = "UI/Chat/ChattingScroll";
  // The panel's lower anchor, in fractions of the screen height, shown and folded.
  static constexpr float SHOW_ANCHOR_MIN = 0.93f;
  static constexpr float HIDE_ANCHOR_MIN = 0.99f;
  static constexpr float ANCHOR_LEFT = 0.02f;  // the panel's left anchor, fraction of the screen width
  // Localization keys of the fold button: folded ("show") and shown ("hide").
  static constexpr std::string_view SHOW_TEXT = "chat_show", HIDE_TEXT = "chat_hide";

  engine::Ref<engine::ScrollRect> ChatScroll;  // its rectangle is the panel
  engine::Ref<engine::Text> Content;           // the log
  engine::Ref<engine::Text> HideButtonText;
  engine::Ref<engine::InputField> ChatField;

  // Sends the typed line when the field is shown and holds text; empties the field.
  void SendChat();
  // Folds the panel to a thin bar, or unfolds it.
  void ShowOrHideChatting();
  void FocusChat() override;
  // Appends "sender: text" and scrolls the log to its bottom.
  void AddLine(std::string_view sender, std::string_view text);

  // Finds the parts and wires the button.
  void Awake() override;
  // Enter (the keypad's too, which the engine reads as Enter) sends.
  void Update() override;
  void OnEvent(const platform::multiplayer::EventData& event) override;

  static void Register(engine::ComponentRegistry& registry);

 private:
  engine::RectTransform* Panel() const;
};

}  // namespace game
