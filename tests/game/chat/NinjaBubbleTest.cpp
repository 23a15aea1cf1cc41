// The chat bubble over a ninja follows the member the server stamped as a line's sender.
#include <string>

#include "game/rooms/NetEvent.h"
#include "tests/game/character/NinjaFixture.h"

namespace game::testing {
namespace {

namespace mp = platform::multiplayer;

// alice sends a line whose payload names bob: on every client alice's ninja shows the bubble,
// bob's never does.
TEST_F(NinjaRoomTest, TheBubbleShowsOverTheServerStampedSender) {
  Join({"alice", "bob"});
  Client& a = *Clients()[0];
  Client& b = *Clients()[1];
  const mp::ValueArray forged{mp::ToValue(std::string("bob")), mp::ToValue(std::string("나는 bob"))};
  ASSERT_TRUE(a.S().RaiseEvent(NetEvent::CHAT, mp::ToValue(forged),
                               {.Receivers = mp::EventReceivers::All, .TargetActors = {}}));
  Ninja& aliceOnB = *NinjaOf(b, "alice");
  bool bobsBubble = false;
  ASSERT_TRUE(room.StepUntil(
      [&] {
        bobsBubble = bobsBubble || b.own->chatting->ActiveSelf() || NinjaOf(a, "bob")->chatting->ActiveSelf();
        return a.own->chatting->ActiveSelf() && aliceOnB.chatting->ActiveSelf();
      },
      20))
      << "the sender's bubble shows on both clients";
  room.StepSeconds(0.5f);
  bobsBubble = bobsBubble || b.own->chatting->ActiveSelf() || NinjaOf(a, "bob")->chatting->ActiveSelf();
  EXPECT_FALSE(bobsBubble) << "the name in the payload gets no bubble";
}

}  // namespace
}  // namespace game::testing
