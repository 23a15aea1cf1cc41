/*
 * Checks the timing of state ticks. The ticks of a room lie at phase + k * interval, and the next
 * one is always later than now, even when now is itself a tick. The phase comes from a hash of the
 * room name, which spreads the rooms over the interval.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "protocol/StateSchedule.h"

namespace protocol {
namespace {

TEST(StateScheduleTest, TheNextTickIsStrictlyAfterNowOnTheRoomsPhase) {
  struct Case {
    std::int64_t now, interval, phase, next;
  };
  // Negative times need rounding down, not toward zero. For now -101 and phase 30, -131 / 100
  // rounds down to -2, so the next tick is 30 + (-2 + 1) * 100 = -70; C++ division would give -1
  // and with it 30, one tick late.
  const Case cases[] = {
      {0, 100, 0, 100},      // on a tick: the following one
      {99, 100, 0, 100},     //
      {100, 100, 30, 130},   //
      {130, 100, 30, 230},   //
      {29, 100, 30, 30},     // before the first phase point
      {-1, 100, 0, 0},       // a clock estimate still below zero
      {-100, 100, 0, 0},     //
      {-101, 100, 30, -70},  //
      {-171, 100, 30, -170}  //
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NextStateTick(c.now, c.interval, c.phase), c.next)
        << c.now << " every " << c.interval << " at " << c.phase;
  }
}

TEST(StateScheduleTest, PhasesAreStablePerRoomInRangeAndSpreadOverRooms) {
  EXPECT_EQ(RoomStatePhase("", 100), 2166136261 % 100) << "FNV-1a offset basis";
  EXPECT_EQ(RoomStatePhase("a", 1000), 0xE40C292Cu % 1000) << "FNV-1a of \"a\"";
  EXPECT_EQ(RoomStatePhase("room", 100), RoomStatePhase("room", 100));
  // An interval of zero must give 0 and not divide by zero.
  EXPECT_EQ(RoomStatePhase("room", 0), 0);
  std::set<std::int64_t> phases;
  for (int i = 0; i < 300; ++i) {
    const std::int64_t phase = RoomStatePhase("load-" + std::to_string(i), 100);
    ASSERT_GE(phase, 0);
    ASSERT_LT(phase, 100);
    phases.insert(phase);
  }
  // 300 random picks out of 100 would hit about 95 different phases, so 80 leaves some slack.
  EXPECT_GT(phases.size(), 80u) << "300 rooms cover most of the 100 phases";
}

}  // namespace
}  // namespace protocol
