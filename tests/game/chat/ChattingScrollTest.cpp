// The chat box in a room: what it sends, what its log shows, its folding.
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/core/Application.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UIBuilder.h"
#include "tests/game/chat/ChatFixture.h"
#include "tests/support/Screenshots.h"

namespace game::testing {
namespace {

using engine::Key;
using test_support::Transport;

// The main path, in memory and over real sockets: a typed line reaches every member, the
// sender included, as "sender: text"; the sender's field is emptied and gives up the focus.
class ChatLineTest : public ChatTest, public ::testing::WithParamInterface<Transport> {
 protected:
  ChatLineTest() : ChatTest(GetParam()) {}
};

TEST_P(ChatLineTest, ALineReachesEveryMemberIncludingTheSender) {
  Client& alice = Enter("alice");
  Client& bob = Enter("bob");
  Client& carol = Enter("carol");
  Say(alice, "안녕 <b>모두</b>");
  const std::string line = "alice: 안녕 <b>모두</b>";
  ASSERT_TRUE(room.StepUntil([&] { return Log(alice) == line && Log(bob) == line && Log(carol) == line; }))
      << "alice sees \"" << Log(alice) << "\", carol \"" << Log(carol) << "\"";
  EXPECT_FALSE(carol.chat->Content->richText) << "a player's tags are shown as typed";
  EXPECT_EQ(alice.chat->ChatField->text, "");
  EXPECT_FALSE(alice.chat->ChatField->IsFocused());

  Say(bob, "반가워");
  ASSERT_TRUE(room.StepUntil([&] { return Log(carol) == line + "\nbob: 반가워"; })) << Log(carol);
  EXPECT_EQ(Log(alice), Log(carol)) << "every member's log holds the lines in the same order";
}

INSTANTIATE_TEST_SUITE_P(Transports, ChatLineTest, ::testing::Values(Transport::InMemory, Transport::Enet),
                         test_support::TransportName);

// Enter sends nothing when there is nothing to send or the field is folded away.
TEST_F(ChatTest, EnterSendsNothingFromAnEmptyOrFoldedField) {
  Client& alice = Enter("alice");
  Client& bob = Enter("bob");
  ChatEvents heard;
  bob.S().AddCallbackTarget(&heard);
  struct Case {
    const char* name;
    const char* text;
    bool folded;
  };
  for (const Case& c : {Case{"empty field", "", false}, Case{"folded field", "hi", true}}) {
    SCOPED_TRACE(c.name);
    if (c.folded) Fold(alice);
    alice.chat->ChatField->SetText(c.text);
    Press(alice, Key::Return);
    room.StepSeconds(0.5f);
    EXPECT_EQ(heard.count, 0);
    EXPECT_EQ(Log(alice), "");
    EXPECT_EQ(alice.chat->ChatField->text, c.text) << "nothing is lost from the field";
  }
  bob.S().RemoveCallbackTarget(&heard);
}

// The log names the member the server stamped as the sender, never the name in the payload;
// a system line of the master client reads as the master's nickname.
TEST_F(ChatTest, AForgedPayloadNameShowsUnderTheRealSender) {
  Client& alice = Enter("alice");
  Client& bob = Enter("bob");
  RaiseChat(bob, "alice", "나는 alice다");
  ASSERT_TRUE(room.StepUntil([&] { return !Log(alice).empty() && !Log(bob).empty(); }));
  RaiseChat(alice, "alice", "게임 시작 5초 전...");
  const std::string expected = "bob: 나는 alice다\nalice: 게임 시작 5초 전...";
  ASSERT_TRUE(room.StepUntil([&] { return Log(alice) == expected && Log(bob) == expected; }))
      << "alice sees \"" << Log(alice) << "\"";
}

// Folding and unfolding twice gives the first panel, button text and field back; each change
// puts the panel back on its anchors.
TEST_F(ChatTest, FoldAndUnfoldTwiceReturnToTheFirstState) {
  Client& alice = Enter("alice");
  ChattingScroll& chat = *alice.chat;
  auto& panel = *chat.ChatScroll->GetComponent<engine::RectTransform>();
  struct State {
    engine::Vec2 anchorMin, anchorMax, sizeDelta;
    std::string button;
    bool fieldShown;
    bool operator==(const State&) const = default;
  };
  auto now = [&] {
    return State{panel.anchorMin, panel.anchorMax, panel.sizeDelta, chat.HideButtonText->text,
                 chat.ChatField->gameObject().ActiveSelf()};
  };
  const State first = now();
  EXPECT_EQ(first, (State{{0.02f, 0.93f}, {0.98f, 1.0f}, {0.0f, 0.0f}, "숨기기", true}));
  const State folded{{0.02f, 0.99f}, first.anchorMax, {0.0f, 0.0f}, "보이기", false};
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    panel.sizeDelta = {40.0f, 40.0f};  // moved off its anchors meanwhile
    Fold(alice);
    EXPECT_EQ(now(), folded);
    Fold(alice);
    EXPECT_EQ(now(), first);
  }
}

// A log longer than the panel shows its newest line: the log is scrolled to its bottom.
TEST_F(ChatTest, ALongLogIsScrolledToItsNewestLine) {
  Client& alice = Enter("alice");
  for (int i = 1; i <= 8; ++i) RaiseChat(alice, "alice", "줄 " + std::to_string(i));
  ASSERT_TRUE(room.StepUntil([&] { return Log(alice).ends_with("줄 8"); })) << "no empty line under the newest";
  room.Step();
  const auto& content = *alice.chat->ChatScroll->content;
  const auto& viewport = *alice.chat->ChatScroll->viewport;
  ASSERT_GT(content.Size().y, viewport.Size().y * 2.0f) << "eight lines overflow the panel";
  EXPECT_NEAR(alice.chat->ChatScroll->VerticalNormalizedPosition(), 0.0f, 0.01f);
}

// The controls' chat button focuses the field; the back key ends the editing and keeps the text.
TEST_F(ChatTest, FocusChatAndTheBackKey) {
  Client& alice = Enter("alice");
  IChatPanel& panel = *alice.chat;
  room.Run(alice, [&] { panel.FocusChat(); });
  ASSERT_TRUE(alice.chat->ChatField->IsFocused());
  alice.E().Input().QueueText("잠깐");
  room.Step();
  Press(alice, Key::Escape);
  EXPECT_FALSE(alice.chat->ChatField->IsFocused());
  EXPECT_EQ(alice.chat->ChatField->text, "잠깐");
  EXPECT_EQ(Log(alice), "") << "the back key sends nothing";
}

// The chat box over a scene, with a few lines, shown and folded; saved into
// $NINJA_SCREEN_SHOTS when it names a folder.
TEST_F(ChatTest, Screens) {
  Client& alice = Enter("alice");
  Client& bob = Enter("bob");
  engine::Engine& e = alice.E();
  engine::Canvas* backdrop = engine::ui::CreateCanvas(e, "Backdrop", 0);
  engine::ui::CreateImage(backdrop->gameObject(), "Sky", {{0.5f, 0.5f}, {0.0f, 0.0f}, {1440.0f, 2960.0f}},
                          engine::Color::FromBytes(70, 110, 160));
  Say(alice, "안녕하세요!");
  Say(bob, "반가워요. 준비하세요");
  RaiseChat(alice, "alice", "게임 시작 5초 전...");
  ASSERT_TRUE(room.StepUntil([&] { return Log(alice).find("5초") != std::string::npos; }));
  alice.chat->ChatField->SetText("곧 시작합니다");

  engine::Renderer renderer(engine::Screen::DEFAULT_WIDTH, engine::Screen::DEFAULT_HEIGHT);
  e.OwnedModule<engine::RenderModule>().SetTarget(&renderer);
  auto save = [&](const char* name) {
    room.Step(2);
    test_support::SaveScreenshot(renderer, name);
  };
  save("chat-shown.png");
  // The panel covers the top of the screen from 0.93 of its height.
  const engine::Rgba8 sky = renderer.PixelAt(10, engine::Screen::DEFAULT_HEIGHT / 2);
  const engine::Rgba8 panelTop = renderer.PixelAt(engine::Screen::DEFAULT_WIDTH / 2, 30);
  EXPECT_NE(panelTop.b, sky.b) << "the panel is drawn over the scene";
  Fold(alice);
  save("chat-folded.png");
  EXPECT_EQ(renderer.PixelAt(engine::Screen::DEFAULT_WIDTH / 2, 30).b, sky.b) << "folded, the scene shows again";
  e.OwnedModule<engine::RenderModule>().SetTarget(nullptr);
}

}  // namespace
}  // namespace game::testing
