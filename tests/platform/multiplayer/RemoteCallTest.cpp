// Remote calls by view and method name with the five targets, the player argument, and
// raised events with their receivers.

#include <gtest/gtest.h>

#include "tests/platform/multiplayer/MultiplayerFixture.h"

namespace platform::multiplayer::testing {
namespace {

using protocol::Value;

// Each test calls Enter first; On, ViewOn and the helpers built on them use the view without a
// null check. A member's index is its join order from zero, so index i has actor number i + 1: b
// is index 1 and appears as "from 2" in the recorded calls.
class RemoteCallTest : public MultiplayerTest {
 protected:
  // Four members; a ninja made by the first, present on everyone.
  void Enter() {
    // Only a creates the room and the others join it, which makes a the master and fixes the actor
    // numbers 1 to 4.
    for (const char* name : {"a", "b", "c", "d"}) members.push_back(&InRoom(name, "room", name[0] == 'a'));
    engine::GameObject* made = members[0]->S().Instantiate("Crate", {0, 0, 0}, 0, 0, {Value("a"), Value("Yusung")});
    // ASSERT macros need a function that returns void, so Enter leaves its results in members and
    // viewId.
    ASSERT_NE(made, nullptr);
    viewId = made->GetComponent<NetworkView>()->ViewID;
    ASSERT_TRUE(World().StepUntil([&] {
      for (auto* member : members) {
        if (member->S().GetView(viewId) == nullptr) return false;
      }
      return true;
    }));
  }
  // The object is looked up anew on each call, so nothing here outlives the view. It must still
  // exist on that member.
  TestNinja& On(std::size_t member) {
    return *members[member]->S().GetView(viewId)->gameObject().GetComponent<TestNinja>();
  }
  NetworkView& ViewOn(std::size_t member) { return *members[member]->S().GetView(viewId); }
  void ClearCalls() {
    for (std::size_t i = 0; i < members.size(); ++i) On(i).calls.clear();
  }
  // Gives the indices in rising order, so the result can be compared directly with a literal list.
  // A member that ran the call twice is still listed once; repeats have to be counted separately.
  std::vector<std::size_t> Reached(const std::string& call) {
    std::vector<std::size_t> reached;
    for (std::size_t i = 0; i < members.size(); ++i) {
      if (std::count(On(i).calls.begin(), On(i).calls.end(), call) > 0) reached.push_back(i);
    }
    return reached;
  }

  std::vector<TestClient*> members;
  std::int32_t viewId = 0;
};

TEST_P(RemoteCallTest, EachTargetReachesItsMembers) {
  Enter();
  struct Case {
    // The skin is also the label of the case: it is sent as the argument and comes back in the
    // recorded line, so a late call from an earlier case cannot be taken for this one.
    const char* skin;
    std::function<void(NetworkView&)> send;
    std::vector<std::size_t> reached;  // b (index 1) sends; a is the master
    // True where the sender runs the call inside RPC itself, before any frame is stepped.
    // AllViaServer reaches the sender too, but only after the round trip, so it is false there.
    bool senderAtOnce;
  };
  const Case cases[] = {
      {"All", [](NetworkView& v) { v.RPC("ChangeSkin", RpcTarget::All, "All"); }, {0, 1, 2, 3}, true},
      {"Others", [](NetworkView& v) { v.RPC("ChangeSkin", RpcTarget::Others, "Others"); }, {0, 2, 3}, false},
      {"Master", [](NetworkView& v) { v.RPC("ChangeSkin", RpcTarget::MasterClient, "Master"); }, {0}, false},
      {"One",
       [this](NetworkView& v) { v.RPC("ChangeSkin", *members[1]->S().CurrentRoom()->GetPlayer(3), "One"); },
       {2},
       false},
      {"Self", [this](NetworkView& v) { v.RPC("ChangeSkin", *members[1]->S().LocalPlayer(), "Self"); }, {1}, true},
      {"Server", [](NetworkView& v) { v.RPC("ChangeSkin", RpcTarget::AllViaServer, "Server"); }, {0, 1, 2, 3}, false},
  };
  // For "One", player 3 is c, so index 2 is expected. For "Self", the call is addressed to b as a
  // player and still runs at once, like b's share of "All".
  for (const Case& c : cases) {
    ClearCalls();
    c.send(ViewOn(1));
    const std::string call = std::string("ChangeSkin ") + c.skin + " from 2";
    if (c.senderAtOnce) {
      // No frame has been stepped since the send, so the list must hold b and nobody else yet.
      EXPECT_EQ(Reached(call), std::vector<std::size_t>{1}) << c.skin << ": the sender runs it at once, first";
    } else {
      EXPECT_TRUE(On(1).calls.empty()) << c.skin << ": the sender does not run it at once";
    }
    // The result is not checked here: if the wait runs out, the comparison below fails and prints
    // who was reached.
    World().StepUntil([&] { return Reached(call) == c.reached; });
    World().Step(10);  // and nobody runs it twice or late
    EXPECT_EQ(Reached(call), c.reached) << c.skin;
    for (std::size_t i = 0; i < members.size(); ++i) {
      EXPECT_LE(std::count(On(i).calls.begin(), On(i).calls.end(), call), 1) << c.skin << " twice on " << i;
    }
  }
}

// The test does not say which call comes first, since that is the server's choice. It only
// requires that all four members record the same sequence, with member 0 as the reference.
TEST_P(RemoteCallTest, CallsThroughTheServerArriveInOneOrderForEveryone) {
  Enter();
  ClearCalls();
  // Two members finish in the same frame; everyone records them in the server's order.
  ViewOn(2).RPC("OnPlayerEnd", RpcTarget::AllViaServer, "c");
  ViewOn(3).RPC("OnPlayerEnd", RpcTarget::AllViaServer, "d");
  ViewOn(1).RPC("OnPlayerEnd", RpcTarget::AllViaServer, "b");
  ASSERT_TRUE(World().StepUntil([&] {
    // Three calls were sent to everyone, senders included, so each member must hold three before
    // the lists can be compared.
    for (std::size_t i = 0; i < members.size(); ++i) {
      if (On(i).calls.size() < 3) return false;
    }
    return true;
  }));
  for (std::size_t i = 1; i < members.size(); ++i) EXPECT_EQ(On(i).calls, On(0).calls) << "member " << i;
}

// A call naming another member where the game expects the sender never reaches the master:
// the server refuses it, and the sender hears why.
TEST_P(RemoteCallTest, ThePlayerArgumentIsAPlayerAndTheSenderIsStampedByTheServer) {
  Enter();
  ClearCalls();
  // Both pointers come from c's own view of the room: c is actor 3 and d is actor 4.
  Player* self = members[2]->S().LocalPlayer();
  Player* someoneElse = members[2]->S().CurrentRoom()->GetPlayer(4);
  ViewOn(2).RPC("TryReady", RpcTarget::MasterClient, someoneElse);
  ViewOn(2).RPC("TryReady", RpcTarget::MasterClient, self);
  // Waits for both outcomes, one call run on the master and one refusal logged. The false call was
  // sent first, so it had its chance to reach the master.
  ASSERT_TRUE(World().StepUntil([&] {
    return On(0).calls.size() == 1 &&
           LogLinesContaining("Rpc refused (OperationDenied: TryReady must name its sender") == 1;
  }));
  EXPECT_EQ(On(0).calls, (std::vector<std::string>{"TryReady c (the sender)"}));

  // Three arguments of three kinds keep their order and types.
  ViewOn(0).RPC("SuddenAttack", RpcTarget::All, 3, engine::Vec3{1.5f, 2, 0}, true);
  // d's list is still empty at this point because the TryReady calls went to the master only, so
  // one entry means this call has arrived.
  ASSERT_TRUE(World().StepUntil([&] { return On(3).calls.size() == 1; }));
  // The line shows the int, the vector's x with six decimals and the bool, so swapped or converted
  // arguments would change the text.
  EXPECT_EQ(On(3).calls[0], "SuddenAttack 3 1.500000 true");
}

TEST_P(RemoteCallTest, CallsThatDoNotFitAreLoggedAndDropped) {
  Enter();
  ClearCalls();
  ViewOn(0).RPC("SuddenAttack", RpcTarget::Others, "three", engine::Vec3{}, true);  // a string for an int
  ViewOn(1).RPC("ChangeSkin", RpcTarget::Others);                                   // too few
  ViewOn(1).RPC("NoSuchMethod", RpcTarget::Others);
  // Each wrong call goes to the three other members and the log is shared by all clients, so three
  // lines per mistake mean that every receiver noticed it.
  World().StepUntil([&] {
    return LogLinesContaining("argument 1 is a string") >= 3 && LogLinesContaining("0 arguments where") >= 3 &&
           LogLinesContaining("'NoSuchMethod' is not a method") >= 3;
  });
  for (std::size_t i = 0; i < members.size(); ++i) EXPECT_TRUE(On(i).calls.empty()) << i;
  // Arguments are numbered from 1 in the message: the string stands first, where the method takes
  // an int.
  EXPECT_GE(LogLinesContaining("argument 1 is a string, not a int"), 3u);
  EXPECT_GE(LogLinesContaining("0 arguments where 1 are expected"), 3u);
  EXPECT_GE(LogLinesContaining("'NoSuchMethod' is not a method of view"), 3u);

  // A call for an object that is gone is dropped quietly on the receivers.
  const std::int32_t gone = viewId;
  members[0]->S().Destroy(&ViewOn(0).gameObject());
  // No frame has passed since a destroyed the object, so b still has its copy and can send through
  // it. The destruction was sent before this call.
  members[1]->S().GetView(gone)->RPC("ChangeSkin", RpcTarget::Others, "late");
  World().StepUntil([&] { return LogLinesContaining("which does not exist here, dropped") >= 1; });
  EXPECT_GE(LogLinesContaining("which does not exist here, dropped"), 1u);
}

TEST_P(RemoteCallTest, EventsReachTheirReceiversWithTheSender) {
  Enter();
  for (auto* member : members) member->recorder.Clear();
  // The expected lines below are built from these same values. The Korean text also checks that
  // characters outside ASCII survive the trip.
  const Value chat(protocol::ValueArray{Value("b"), Value("안녕")});
  const Value sound(protocol::ValueArray{Value(protocol::Vec3f{1, 2, 0}), Value("Jump")});
  members[1]->S().RaiseEvent(2, chat, {EventReceivers::All, {}});
  members[1]->S().RaiseEvent(1, sound);  // the default: the others
  members[1]->S().RaiseEvent(7, Value("to the master"), {EventReceivers::MasterClient, {}});
  // Actor 4 is listed twice on purpose of the count below: d must still get the event only once.
  members[1]->S().RaiseEvent(8, Value("to c and d"), {EventReceivers::Actors, {3, 4, 4}});
  const std::string chatLine = "Event 2 from 2 " + chat.ToString();
  const std::string soundLine = "Event 1 from 2 " + sound.ToString();
  // Events travel on one ordered channel: once the last one (and the sender's echo) is in,
  // everything before it is too.
  World().StepUntil([&] {
    return members[2]->recorder.Has("Event 8 from 2 \"to c and d\"") &&
           members[3]->recorder.Has("Event 8 from 2 \"to c and d\"") && members[0]->recorder.Has(chatLine) &&
           members[1]->recorder.Has(chatLine);
  });
  // a is awaited only as far as the chat, the first event sent. These frames let the sound and
  // event 7 reach it too, and give any wrong or repeated delivery time to show.
  World().Step(10);
  for (std::size_t i = 0; i < members.size(); ++i) {
    const Recorder& r = members[i]->recorder;
    EXPECT_EQ(r.Count(chatLine), 1u) << i << ": the chat reaches everyone, the sender too";
    // b raised the sound with the default receivers, which leave out the sender, so index 1 must
    // have none.
    EXPECT_EQ(r.Count(soundLine), i == 1 ? 0u : 1u) << i;
    EXPECT_EQ(r.Count("Event 7 from 2 \"to the master\""), i == 0 ? 1u : 0u) << i;
    EXPECT_EQ(r.Count("Event 8 from 2 \"to c and d\""), i >= 2 ? 1u : 0u) << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Transports, RemoteCallTest, ::testing::Values(Transport::InMemory, Transport::Enet),
                         TransportName);

}  // namespace
}  // namespace platform::multiplayer::testing
