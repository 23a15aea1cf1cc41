/*
 * Checks toasts at two levels: the bare stack, advanced by hand, and the view that draws what
 * Toast::Show announces while the engine steps. At most four toasts show at once, each for three
 * seconds, and later ones wait for a free place. The view tests read the active children back as a
 * list ordered by height.
 */
#include "engine/ui/Text.h"
#include "platform/toast/Toast.h"
#include "platform/toast/ToastStack.h"
#include "platform/toast/ToastView.h"
#include "tests/game/character/ControlsFixture.h"

namespace game::testing {
namespace {

TEST(ToastStack, ToastsStackAndWaitForRoomSoNoneIsLost) {
  platform::ToastStack stack;
  for (int i = 0; i < 6; ++i) stack.Push("toast " + std::to_string(i), 3.0f);
  ASSERT_EQ(stack.Visible().size(), platform::ToastStack::MAX_VISIBLE);
  EXPECT_EQ(stack.Waiting().size(), 2u);
  EXPECT_EQ(stack.Visible().front().message, "toast 0");
  stack.Advance(2.9f);
  EXPECT_EQ(stack.Visible().size(), 4u);
  // 2.9 + 0.2 = 3.1 s passes the 3 s limit, yet the extra 0.1 s is not taken from the toasts that
  // move up.
  stack.Advance(0.2f);  // the first four are over; the two waiting get their full time
  ASSERT_EQ(stack.Visible().size(), 2u);
  EXPECT_EQ(stack.Visible().front().message, "toast 4");
  EXPECT_FLOAT_EQ(stack.Visible().front().remaining, 3.0f);
  // Exactly 3.0 s brings the remaining time to zero, which already counts as over.
  stack.Advance(3.0f);
  EXPECT_TRUE(stack.Visible().empty());
  EXPECT_TRUE(stack.Waiting().empty());
}

class ToastViewTest : public ControlsTest {
 protected:
  ToastViewTest() {
    // The history is static and outlives a test, so leftovers would spoil the count of two
    // expected below.
    platform::Toast::ClearHistory();
    view = platform::ToastView::Create(E());
  }
  // The messages shown, lowest band first.
  std::vector<std::string> Shown() {
    std::vector<std::pair<float, std::string>> bands;
    for (engine::Transform* child : view->transform().Children()) {
      if (!child->gameObject().ActiveSelf()) continue;
      const auto* label = child->Find("Message")->gameObject().GetComponent<engine::Text>();
      bands.emplace_back(child->LocalPosition().y, label->text);
    }
    // Pairs compare by y first, so the lowest band leads.
    std::sort(bands.begin(), bands.end());
    std::vector<std::string> messages;
    for (const auto& band : bands) messages.push_back(band.second);
    return messages;
  }
  platform::ToastView* view;
};

TEST_F(ToastViewTest, TheNewestToastIsLowestAndEachLeavesAfterThreeSeconds) {
  platform::Toast::Show("첫째");
  harness.StepSeconds(1.0f);
  platform::Toast::Show("<b>둘째</b>");
  harness.Step();
  EXPECT_EQ(Shown(), (std::vector<std::string>{"<b>둘째</b>", "첫째"}));
  const auto* label = Find(view->transform(), "Message")->gameObject().GetComponent<engine::Text>();
  EXPECT_FALSE(label->richText);  // messages are shown as written
  // The first toast is now over 3.05 s old and gone, the second only about 2.05 s.
  harness.StepSeconds(2.05f);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"<b>둘째</b>"}));
  // Real time: a frozen game does not hold the toast.
  E().GetClock().timeScale = 0.0f;
  harness.StepSeconds(1.0f);
  EXPECT_TRUE(Shown().empty());
  EXPECT_EQ(platform::Toast::History().size(), 2u);
}

TEST_F(ToastViewTest, ManyToastsAtOnceAreAllShownInTurn) {
  for (int i = 0; i < 6; ++i) platform::Toast::Show("알림 " + std::to_string(i));
  harness.Step();
  EXPECT_EQ(Shown().size(), platform::ToastStack::MAX_VISIBLE);
  // The first four expire together and the two waiting take their places, the newest again lowest.
  harness.StepSeconds(3.1f);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"알림 5", "알림 4"}));
}

TEST_F(ToastViewTest, AGoneViewNoLongerTakesToasts) {
  engine::Destroy(&view->gameObject());
  harness.Step();
  platform::Toast::Show("아무도 없음");  // recorded only; nothing is drawn or dangling
  EXPECT_EQ(platform::Toast::History().back(), "아무도 없음");
}

}  // namespace
}  // namespace game::testing
