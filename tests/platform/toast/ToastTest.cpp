/*
 * Checks that a toast is logged, kept in a bounded history and passed to a view while one is set.
 * Toast holds its view and history in static state, so the fixture resets both around each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "platform/toast/Toast.h"

namespace platform {
namespace {

// Keeps each message with its duration in call order, so a test can compare what reached the view.
class RecordingView : public IToastView {
 public:
  void Show(const std::string& message, float seconds) override { shown.emplace_back(message, seconds); }
  std::vector<std::pair<std::string, float>> shown;
};

class ToastTest : public ::testing::Test {
 protected:
  // Stderr is silenced so the history test does not flood the output; sinks still see lines.
  void SetUp() override {
    engine::Log::SetStderrEnabled(false);
    Toast::ClearHistory();
    Toast::SetView(nullptr);
  }
  void TearDown() override {
    // The view is set by address and may live on a test's stack, so no pointer to it may remain
    // for the next test.
    Toast::SetView(nullptr);
    Toast::ClearHistory();
    engine::Log::SetStderrEnabled(true);
  }
};

TEST_F(ToastTest, HeadlessShowLogsAndRecords) {
  std::vector<engine::LogRecord> lines;
  engine::ScopedLogSink sink([&lines](const engine::LogRecord& record) { lines.push_back(record); });

  Toast::Show("방이 가득 찼습니다");

  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].level, engine::LogLevel::Debug);
  EXPECT_EQ(lines[0].text, "Toast: 방이 가득 찼습니다");
  EXPECT_EQ(Toast::History(), (std::deque<std::string>{"방이 가득 찼습니다"}));
}

TEST_F(ToastTest, ViewReceivesMessagesWithTheStandardDurationUntilUnset) {
  RecordingView view;
  Toast::SetView(&view);
  Toast::Show("first");
  Toast::SetView(nullptr);
  Toast::Show("second");

  // Only the message shown while the view was set reached it; the history below holds both, as it
  // does not depend on a view.
  ASSERT_EQ(view.shown.size(), 1u);
  EXPECT_EQ(view.shown[0].first, "first");
  EXPECT_FLOAT_EQ(view.shown[0].second, Toast::DURATION);
  EXPECT_EQ(Toast::History(), (std::deque<std::string>{"first", "second"}));
}

TEST_F(ToastTest, HistoryKeepsOnlyTheNewestHundredMessages) {
  // Messages m0 to m104 exceed the limit of 100 by five, so m0 to m4 are dropped and m5 becomes
  // the oldest.
  for (int i = 0; i < 105; ++i) Toast::Show("m" + std::to_string(i));

  const auto& history = Toast::History();
  ASSERT_EQ(history.size(), Toast::HISTORY_LIMIT);
  EXPECT_EQ(history.front(), "m5");
  EXPECT_EQ(history.back(), "m104");

  Toast::ClearHistory();
  EXPECT_TRUE(Toast::History().empty());
}

}  // namespace
}  // namespace platform
