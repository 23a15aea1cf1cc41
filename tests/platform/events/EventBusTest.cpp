/*
 * Checks the event bus through its static calls: listeners run in the order added, may add, remove
 * or broadcast from inside a broadcast, and belong to the bus of one engine. The fixture's engine
 * supplies that bus, and Record makes listeners that append a tag to the shared calls vector, so
 * most tests compare that vector with the expected order of calls. Later tests cover broadcast
 * observers, the EventSubscription owner, two engines side by side, and use with no engine at all.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "platform/events/EventBus.h"

namespace platform {
namespace {

// The static calls reach the bus of the current engine: between frames, the one constructed
// last, so each test starts on an empty bus of its own.
class EventBusTest : public ::testing::Test {
 protected:
  engine::Engine engine;

  // A listener that records `tag` each time it runs.
  EventBus::Listener Record(std::string tag) {
    // The listener keeps its own copy of the tag but reaches the vector through the fixture, so it
    // must not run after the fixture is gone.
    return [this, tag = std::move(tag)] { calls.push_back(tag); };
  }

  std::vector<std::string> calls;
};

TEST_F(EventBusTest, ListenersRunInOrderAddedAndOnlyForTheirEvent) {
  EventBus::AddListener("A", Record("a1"));
  EventBus::AddListener("B", Record("b1"));
  EventBus::AddListener("A", Record("a2"));
  EventBus::AddListener("A", Record("a3"));

  EventBus::Broadcast("A");
  EXPECT_EQ(calls, (std::vector<std::string>{"a1", "a2", "a3"}));
  EXPECT_EQ(EventBus::ListenerCount("A"), 3u);
  EXPECT_EQ(EventBus::ListenerCount("B"), 1u);
}

TEST_F(EventBusTest, BroadcastWithoutListenersAndBadRemovalsAreHarmless) {
  EventBus::Broadcast("NOBODY");
  EXPECT_EQ(EventBus::ListenerCount("NOBODY"), 0u);

  const auto id = EventBus::AddListener("A", Record("a"));
  // A removal has to match both the event and the id. None of these three does, so the listener
  // must still run once below.
  EventBus::RemoveListener("A", id + 1000);  // unknown id
  EventBus::RemoveListener("B", id);         // right id, wrong event
  EventBus::RemoveListener("NOBODY", id);
  EventBus::Broadcast("A");
  EXPECT_EQ(calls, (std::vector<std::string>{"a"}));

  EventBus::RemoveListener("A", id);
  EventBus::RemoveListener("A", id);  // twice
  EXPECT_EQ(EventBus::ListenerCount("A"), 0u);
  EventBus::Broadcast("A");
  EXPECT_EQ(calls.size(), 1u);
}

TEST_F(EventBusTest, IdsAreNotReusedAfterRemoval) {
  const auto before = EventBus::AddListener("A", Record("a"));
  EventBus::RemoveListener("A", before);
  const auto after = EventBus::AddListener("A", Record("b"));
  // Were ids reused, the holder of an old id could remove somebody else's listener, as the next
  // removal tries to do.
  EXPECT_NE(before, after);
  EventBus::RemoveListener("A", before);  // a stale id must not remove the new listener
  EXPECT_EQ(EventBus::ListenerCount("A"), 1u);
}

TEST_F(EventBusTest, ListenerRemovingItselfRunsToCompletionAndIsNotCalledAgain) {
  // The captured string lives on the heap; reading it after the removal would be a
  // use-after-free if the bus destroyed the running std::function.
  EventBus::ListenerId self = 0;
  // 64 characters are too many for the usual in-place buffer of std::string, which puts the text
  // on the heap.
  const std::string longTag(64, 'x');
  // The id is known only once AddListener returns, so the lambda captures self by reference and
  // reads it when it runs.
  self = EventBus::AddListener("A", [this, &self, longTag] {
    EventBus::RemoveListener("A", self);
    calls.push_back(longTag);
  });
  EventBus::AddListener("A", Record("after"));

  EventBus::Broadcast("A");
  EventBus::Broadcast("A");
  // The first broadcast gives longTag and "after", the second just "after": removal during a
  // broadcast neither stops the later listeners nor lets the removed one run again.
  EXPECT_EQ(calls, (std::vector<std::string>{longTag, "after", "after"}));
  EXPECT_EQ(EventBus::ListenerCount("A"), 1u);
}

TEST_F(EventBusTest, ListenerRemovedDuringBroadcastIsSkippedIfNotYetCalled) {
  EventBus::ListenerId first = 0;
  EventBus::ListenerId later = 0;
  first = EventBus::AddListener("A", Record("first"));
  // Added between first and later, so that when it runs one of its targets has been called and the
  // other hasn't. Both ids are captured by reference because later is assigned further down.
  EventBus::AddListener("A", [this, &first, &later] {
    calls.push_back("remover");
    EventBus::RemoveListener("A", first);  // already ran in this broadcast
    EventBus::RemoveListener("A", later);  // not yet: must be skipped
  });
  later = EventBus::AddListener("A", Record("later"));
  EventBus::AddListener("A", Record("last"));

  EventBus::Broadcast("A");
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "remover", "last"}));
  // Four were added and two removed, which leaves the remover and "last".
  EXPECT_EQ(EventBus::ListenerCount("A"), 2u);
}

TEST_F(EventBusTest, ListenerAddedDuringBroadcastWaitsForTheNextOne) {
  bool added = false;
  EventBus::AddListener("A", [this, &added] {
    calls.push_back("adder");
    // Without the flag the second broadcast would add another "new" and the listeners would pile
    // up.
    if (!added) {
      added = true;
      EventBus::AddListener("A", Record("new"));
    }
  });
  EventBus::AddListener("A", Record("old"));

  EventBus::Broadcast("A");
  EXPECT_EQ(calls, (std::vector<std::string>{"adder", "old"}));
  calls.clear();
  EventBus::Broadcast("A");
  // "new" was added last, so it runs last, and it runs now because it was there before this
  // broadcast began.
  EXPECT_EQ(calls, (std::vector<std::string>{"adder", "old", "new"}));
}

TEST_F(EventBusTest, NestedBroadcastsRunInline) {
  int depth = 0;
  EventBus::AddListener("OUTER", [this] {
    calls.push_back("outer-begin");
    // Broadcast returns after the inner listeners have run, which is why "inner" lands between the
    // two outer tags.
    EventBus::Broadcast("INNER");
    calls.push_back("outer-end");
  });
  EventBus::AddListener("INNER", Record("inner"));
  // The same event re-broadcast from its own listener, bounded by a depth counter.
  EventBus::AddListener("SELF", [this, &depth] {
    // Records depth before raising it: self0 raises it to 1 and broadcasts, self1 to 2 and
    // broadcasts, self2 to 3 and stops.
    calls.push_back("self" + std::to_string(depth));
    if (++depth < 3) EventBus::Broadcast("SELF");
  });

  EventBus::Broadcast("OUTER");
  EventBus::Broadcast("SELF");
  EXPECT_EQ(calls, (std::vector<std::string>{"outer-begin", "inner", "outer-end", "self0", "self1", "self2"}));
}

TEST_F(EventBusTest, RemovalInsideNestedBroadcastAlsoAppliesToTheOuterOne) {
  EventBus::ListenerId victim = 0;
  bool nested = false;
  // Runs twice. The outer call sets nested and broadcasts again; the inner call then removes the
  // victim before either broadcast has reached it. The inner one skips it, and so must the outer
  // one when it resumes, which leaves two "nester" entries and no "victim".
  EventBus::AddListener("A", [this, &victim, &nested] {
    calls.push_back("nester");
    if (nested) {
      EventBus::RemoveListener("A", victim);
      return;
    }
    nested = true;
    EventBus::Broadcast("A");
  });
  victim = EventBus::AddListener("A", Record("victim"));

  EventBus::Broadcast("A");
  EXPECT_EQ(calls, (std::vector<std::string>{"nester", "nester"}));
}

TEST_F(EventBusTest, ObserversSeeEveryBroadcastName) {
  std::vector<std::string> seen;
  // Observers get the name of a broadcast even if nobody listens to it. OUTER is seen before INNER
  // although INNER is broadcast from a listener of OUTER, so observers are told before the
  // listeners run.
  const int id = EventBus::AddBroadcastObserver([&seen](std::string_view name) { seen.emplace_back(name); });
  EventBus::AddListener("OUTER", [] { EventBus::Broadcast("INNER"); });

  EventBus::Broadcast("NOBODY");
  EventBus::Broadcast("OUTER");
  EXPECT_EQ(seen, (std::vector<std::string>{"NOBODY", "OUTER", "INNER"}));

  EventBus::RemoveBroadcastObserver(id);
  // An unknown id is ignored, as with listeners.
  EventBus::RemoveBroadcastObserver(id + 1000);
  EventBus::Broadcast("NOBODY");
  EXPECT_EQ(seen.size(), 3u);
}

TEST_F(EventBusTest, ObserverMayRemoveItselfWhileRunning) {
  std::vector<std::string> seen;
  int self = 0;
  const std::string prefix(64, 'p');
  // Same hazard as for a listener that removes itself: the captured prefix is read after the
  // removal, so the running function must stay alive until it returns. The broadcast of "B" then
  // finds no observer.
  self = EventBus::AddBroadcastObserver([&seen, &self, prefix](std::string_view name) {
    EventBus::RemoveBroadcastObserver(self);
    seen.push_back(prefix + std::string(name));
  });
  EventBus::Broadcast("A");
  EventBus::Broadcast("B");
  EXPECT_EQ(seen, (std::vector<std::string>{prefix + "A"}));
}

TEST_F(EventBusTest, SubscriptionRemovesItsListenerOnDestruction) {
  {
    EventSubscription subscription("A", Record("a"));
    EXPECT_TRUE(subscription.Active());
    EventBus::Broadcast("A");
  }
  EventBus::Broadcast("A");
  EXPECT_EQ(calls, (std::vector<std::string>{"a"}));
  EXPECT_EQ(EventBus::ListenerCount("A"), 0u);
}

TEST_F(EventBusTest, MovedSubscriptionKeepsTheListenerUntilTheNewOwnerDies) {
  std::vector<EventSubscription> owners;
  {
    EventSubscription original("A", Record("a"));
    // The move hands over the registration, so the end of original's scope must not remove the
    // listener.
    owners.push_back(std::move(original));
    EXPECT_FALSE(original.Active());  // a moved-from subscription is empty
  }
  EXPECT_EQ(EventBus::ListenerCount("A"), 1u);

  // Assigning over a live subscription releases the listener it held.
  owners.front() = EventSubscription("B", Record("b"));
  EXPECT_EQ(EventBus::ListenerCount("A"), 0u);
  EXPECT_EQ(EventBus::ListenerCount("B"), 1u);

  // Destroying the owner releases the listener it holds at that time, which is now the one for
  // "B".
  owners.clear();
  EXPECT_EQ(EventBus::ListenerCount("B"), 0u);
}

TEST_F(EventBusTest, SubscriptionResetDuringBroadcastSkipsTheListener) {
  // Starts empty so that the listener below can refer to it before it holds anything. That
  // listener has to be added first: it then runs first and resets the subscription before its turn
  // comes.
  EventSubscription later;
  EventBus::AddListener("A", [&later] { later.Reset(); });
  later = EventSubscription("A", Record("later"));
  EventBus::Broadcast("A");
  EXPECT_TRUE(calls.empty());
  EXPECT_FALSE(later.Active());
}

// Two game clients in one process: each engine's listeners, observers and subscriptions are
// its own, reached while that engine runs a frame.
TEST_F(EventBusTest, EachEngineHasItsOwnBus) {
  auto other = std::make_unique<engine::Engine>();
  // Runs work inside a frame of the target, where the target is the current engine. This is needed
  // because between frames the engine constructed last, here other, would receive the static
  // calls.
  auto in = [](engine::Engine& target, std::function<void()> work) {
    target.Post(std::move(work));
    target.RunFrame(0.0f);
  };
  std::vector<std::string> seenHere, seenThere;
  // Both start empty and are filled inside a frame of their engine, which ties each to that
  // engine's bus.
  EventSubscription here, there;
  in(engine, [&] {
    here = EventSubscription("A", Record("here"));
    EventBus::AddBroadcastObserver([&](std::string_view name) { seenHere.emplace_back(name); });
  });
  in(*other, [&] {
    there = EventSubscription("A", Record("there"));
    EventBus::AddBroadcastObserver([&](std::string_view name) { seenThere.emplace_back(name); });
    EventBus::Broadcast("A");
    EXPECT_EQ(EventBus::ListenerCount("A"), 1u);
  });
  // Both buses have a listener for "A", but the broadcast was made in other's frame, so neither
  // the listener nor the observer of the first engine may notice it.
  EXPECT_EQ(calls, (std::vector<std::string>{"there"}));
  EXPECT_TRUE(seenHere.empty());

  in(engine, [&] { EventBus::Broadcast("A"); });
  EXPECT_EQ(calls, (std::vector<std::string>{"there", "here"}));
  EXPECT_EQ(seenHere, (std::vector<std::string>{"A"}));
  EXPECT_EQ(seenThere, (std::vector<std::string>{"A"}));

  // Released while the other engine is current, a subscription still leaves its own bus.
  in(*other, [&] {
    // The subscription must remember the bus it was made on. If it used the current one, it would
    // leave its own listener behind; the count of 1 is the listener held by there.
    here.Reset();
    EXPECT_EQ(EventBus::ListenerCount("A"), 1u);
  });
  in(engine, [&] { EXPECT_EQ(EventBus::ListenerCount("A"), 0u); });

  // A subscription that outlives its engine lets go of nothing.
  other.reset();
  // The bus went away with its engine, so Reset must not reach for it and just leaves the
  // subscription empty.
  there.Reset();
  EXPECT_FALSE(there.Active());
}

// Uses plain TEST because the fixture would construct an engine. Broadcasts, counts and removals
// do nothing without a bus, while adding throws, so a caller can't believe it is subscribed when
// nothing holds its listener.
TEST(EventBusWithoutEngineTest, BroadcastsReachNobodyAndSubscribingIsRefused) {
  // Stops the test if an engine is still current, since the checks below would then use its bus.
  ASSERT_EQ(engine::Engine::CurrentOrNull(), nullptr);
  EventBus::Broadcast("A");
  EXPECT_EQ(EventBus::ListenerCount("A"), 0u);
  EventBus::RemoveListener("A", 1);
  EventBus::RemoveBroadcastObserver(1);
  EXPECT_THROW(EventBus::AddListener("A", [] {}), std::logic_error);
  EXPECT_THROW(EventBus::AddBroadcastObserver([](std::string_view) {}), std::logic_error);
  EXPECT_THROW(EventSubscription("A", [] {}), std::logic_error);
}

}  // namespace
}  // namespace platform
