/*
 * Runs the chat box of a room: sending typed lines, logging received ones, and folding the panel
 * away. A sent line is not written to the log directly; it goes out as a room event whose
 * receivers include the sender, and OnEvent adds it when it arrives, so own and foreign lines take
 * one path. Awake looks up the child parts that the other methods use, and work whose part is
 * missing is skipped.
 */
#include "game/chat/ChattingScroll.h"

#include <optional>
#include <string>

#include "engine/base/Log.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/core/UIHelper.h"
#include "game/rooms/NetEvent.h"
#include "game/screens/common/WindowTemplate.h"
#include "platform/multiplayer/MultiplayerService.h"
#include "platform/multiplayer/ValueConversion.h"

namespace game {

namespace mp = platform::multiplayer;

void ChattingScroll::Awake() {
  engine::GameObject& box = gameObject();
  ChatScroll = screens::PartOf<engine::ScrollRect>(box, "ChatScroll");
  if (engine::ScrollRect* scroll = ChatScroll.Get()) screens::WireScrollView(*scroll);
  Content = screens::PartOf<engine::Text>(box, "ChatScroll/Viewport/Content");
  HideButtonText = screens::PartOf<engine::Text>(box, "ChatScroll/HideButton/Text");
  ChatField = screens::PartOf<engine::InputField>(box, "ChatScroll/ChatField");
  if (engine::InputField* field = ChatField.Get()) screens::WireInputField(*field);
  screens::OnClick(box, "ChatScroll/HideButton", [this] { ShowOrHideChatting(); });
}

void ChattingScroll::Update() {
  // The back key ends the field's editing by itself (engine::InputField).
  if (engine::Input::GetKeyDown(engine::Key::Return)) SendChat();
}

void ChattingScroll::SendChat() {
  engine::InputField* field = ChatField.Get();
  // Hiding the panel deactivates the field, so Return sends nothing while the chat is hidden.
  if (field == nullptr || !field->IsActiveAndEnabled() || field->text.empty()) return;
  mp::MultiplayerService& service = Network();
  if (!service.InRoom()) {
    engine::Log::Error("Chat: not in a room; the line \"" + field->text + "\" stays in the field");
    return;
  }
  // The nickname fills index 0, but OnEvent reads only the text at index 1 and takes the name from
  // the room's member list.
  const mp::ValueArray payload{mp::ToValue(service.NickName()), mp::ToValue(field->text)};
  // When the event is not raised, the text stays in the field and Return can try again.
  if (!service.RaiseEvent(NetEvent::CHAT, mp::ToValue(payload),
                          {.Receivers = mp::EventReceivers::All, .TargetActors = {}}))
    return;
  field->SetText({});
  field->DeactivateInputField();
}

void ChattingScroll::OnEvent(const mp::EventData& event) {
  if (event.Code != NetEvent::CHAT) return;
  const mp::ValueArray* payload = event.CustomData.GetArray();
  // The size is checked before indexing; a payload that is no array or has under two elements
  // gives nullopt.
  const auto text = payload != nullptr && payload->size() >= 2 ? mp::AsString((*payload)[1]) : std::nullopt;
  if (!text) {
    engine::Log::Error("Chat: a chat event from actor " + std::to_string(event.Sender) +
                       " carries no [sender, text] payload; dropped");
    return;
  }
  // The line is shown under the member the server stamped as its sender.
  const mp::Room* room = Network().CurrentRoom();
  const mp::Player* sender = room != nullptr ? room->FindPlayer(event.Sender) : nullptr;
  if (sender == nullptr) {
    engine::Log::Error("Chat: a chat line from actor " + std::to_string(event.Sender) +
                       ", who is not a member of this room; dropped");
    return;
  }
  AddLine(sender->NickName(), *text);
}

// With "Ann: hi" in the log, adding "yo" from Bob makes it "Ann: hi", a line break, then "Bob:
// yo".
void ChattingScroll::AddLine(std::string_view sender, std::string_view text) {
  engine::Text* log = Content.Get();
  if (log == nullptr) return;
  // Players' lines are shown as typed: a tag in one is text, not markup. Lines are separated,
  // not ended, by a line break: an empty line below the newest would keep it off the bottom.
  log->SetLiteral(log->text + (log->text.empty() ? "" : "\n") + std::string(sender) + ": " + std::string(text));
  if (engine::ScrollRect* scroll = ChatScroll.Get()) {
    engine::Canvas::ForceUpdateCanvases();  // the log's new height, before scrolling to it
    scroll->SetVerticalNormalizedPosition(0.0f);
  }
}

void ChattingScroll::ShowOrHideChatting() {
  engine::RectTransform* panel = Panel();
  if (panel == nullptr) return;
  // The lower anchor is the only record of the state. The exact comparison works because the next
  // line stores this same constant; any other value counts as shown.
  const bool shown = panel->anchorMin.y != HIDE_ANCHOR_MIN;
  panel->anchorMin = {ANCHOR_LEFT, shown ? HIDE_ANCHOR_MIN : SHOW_ANCHOR_MIN};
  panel->sizeDelta = {0.0f, 0.0f};  // the panel follows its anchors
  // The label names what the next press will do: after hiding it offers SHOW_TEXT, after showing
  // HIDE_TEXT.
  if (engine::Text* label = HideButtonText.Get())
    UIHelper::Localize(*label, std::string(shown ? SHOW_TEXT : HIDE_TEXT));
  if (engine::InputField* field = ChatField.Get()) field->gameObject().SetActive(!shown);
}

void ChattingScroll::FocusChat() {
  if (engine::InputField* field = ChatField.Get()) field->ActivateInputField();
}

// The rectangle that moves is the scroll view's own, not this object's; null while ChatScroll is
// unresolved.
engine::RectTransform* ChattingScroll::Panel() const {
  const engine::ScrollRect* scroll = ChatScroll.Get();
  return scroll != nullptr ? scroll->GetComponent<engine::RectTransform>() : nullptr;
}

void ChattingScroll::Register(engine::ComponentRegistry& registry) {
  registry.Register<ChattingScroll>("ChattingScroll");
}

}  // namespace game
