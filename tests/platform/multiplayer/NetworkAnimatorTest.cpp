// Animation sync: the owner's chosen bools follow on the copies (at once on a change, and with
// every state update for a late joiner); chosen triggers fire once on each copy; floats and
// unchosen parameters stay each client's own; only the object's controller is listened to.

#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "platform/multiplayer/NetworkAnimator.h"
#include "platform/multiplayer/Register.h"
#include "tests/platform/multiplayer/MultiplayerFixture.h"

namespace platform::multiplayer::testing {
namespace {

// The "Animated" template (MultiplayerFixture.cpp) synchronises the bool Jump and the trigger
// Attack; Run, Wave and Speed are local.
class NetworkAnimatorTest : public MultiplayerFixture {
 protected:
  void SetUp() override {
    MultiplayerFixture::SetUp();
    MakeWorld(Transport::InMemory);
  }

  static engine::Animator& AnimatorOf(TestClient& client, std::int32_t viewId) {
    return *client.S().GetView(viewId)->gameObject().GetComponent<engine::Animator>();
  }
  static NetworkAnimator& SyncOf(TestClient& client, std::int32_t viewId) {
    return *client.S().GetView(viewId)->gameObject().GetComponent<NetworkAnimator>();
  }
  std::int32_t Spawn(TestClient& owner) {
    return owner.S().Instantiate("Animated", {})->GetComponent<NetworkView>()->ViewID;
  }
  bool Appeared(TestClient& client, std::int32_t viewId) {
    return World().StepUntil([&] { return client.S().GetView(viewId) != nullptr; });
  }
};

TEST_F(NetworkAnimatorTest, ChosenBoolsFollowAtOnceAndOthersStayLocal) {
  auto& owner = InRoom("owner", "room", true);
  auto& watcher = InRoom("watcher", "room", false);
  const std::int32_t id = Spawn(owner);
  ASSERT_TRUE(Appeared(watcher, id));
  // One state update a second: a change that shows within a few frames came on its own.
  owner.S().SetSerializationRate(1);
  World().StepSeconds(1.5f);

  engine::Animator& source = AnimatorOf(owner, id);
  engine::Animator& copy = AnimatorOf(watcher, id);
  source.SetBool("Jump", true);
  source.SetBool("Run", true);
  source.SetFloat("Speed", 4.0f);
  World().Step(4);
  EXPECT_TRUE(copy.GetBool("Jump"));
  EXPECT_FALSE(copy.GetBool("Run")) << "not chosen";
  EXPECT_EQ(copy.GetFloat("Speed"), 0.0f) << "floats are each copy's own";

  source.SetBool("Jump", false);
  World().Step(4);
  EXPECT_FALSE(copy.GetBool("Jump"));

  // The owner's values win over what a copy sets locally, by the next state update at the latest.
  copy.SetBool("Jump", true);
  World().StepSeconds(1.2f);
  EXPECT_FALSE(copy.GetBool("Jump"));
  EXPECT_TRUE(source.GetBool("Run")) << "nothing travels back to the owner";
}

TEST_F(NetworkAnimatorTest, ALateJoinerGetsTheCurrentBools) {
  auto& owner = InRoom("owner", "room", true);
  const std::int32_t id = Spawn(owner);
  AnimatorOf(owner, id).SetBool("Jump", true);
  World().Step(10);  // alone: nothing is sent

  auto& late = InRoom("late", "room", false);
  ASSERT_TRUE(Appeared(late, id));
  EXPECT_TRUE(
      World().StepUntil([&] { return AnimatorOf(late, id).GetBool("Jump"); }, test_support::ClientRoom::Frames(0.3f)));
}

TEST_F(NetworkAnimatorTest, AChosenTriggerFiresOnceOnEachCopy) {
  auto& owner = InRoom("owner", "room", true);
  auto& a = InRoom("a", "room", false);
  auto& b = InRoom("b", "room", false);
  const std::int32_t id = Spawn(owner);
  ASSERT_TRUE(Appeared(a, id));
  ASSERT_TRUE(Appeared(b, id));
  World().Step(10);

  SyncOf(owner, id).SetTrigger("Attack");
  SyncOf(owner, id).SetTrigger("Wave");  // not chosen: the owner's alone
  EXPECT_TRUE(AnimatorOf(owner, id).GetBool("Attack")) << "fired on the owner's animator at once";
  EXPECT_TRUE(AnimatorOf(owner, id).GetBool("Wave"));

  // Two seconds, twenty state updates: each copy enters Attack exactly once and goes back.
  int attacks[2] = {0, 0};
  bool wasAttacking[2] = {false, false};
  TestClient* copies[2] = {&a, &b};
  for (int frame = 0; frame < test_support::ClientRoom::Frames(2.0f); ++frame) {
    World().Step();
    for (int i = 0; i < 2; ++i) {
      const bool attacking = AnimatorOf(*copies[i], id).CurrentStateName() == "Attack";
      attacks[i] += attacking && !wasAttacking[i] ? 1 : 0;
      wasAttacking[i] = attacking;
    }
  }
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(attacks[i], 1) << "copy " << i;
    EXPECT_EQ(AnimatorOf(*copies[i], id).CurrentStateName(), "Idle");
    EXPECT_FALSE(AnimatorOf(*copies[i], id).GetBool("Wave"));
  }

  // A copy's own trigger is local.
  SyncOf(a, id).SetTrigger("Attack");
  World().Step(30);
  EXPECT_EQ(AnimatorOf(owner, id).CurrentStateName(), "Idle");
  EXPECT_EQ(AnimatorOf(b, id).CurrentStateName(), "Idle");
}

// The server stamps the true sender; a member that does not control the object is not obeyed.
TEST_F(NetworkAnimatorTest, ValuesFromAMemberWhoIsNotTheControllerAreDropped) {
  auto& owner = InRoom("owner", "room", true);
  auto& watcher = InRoom("watcher", "room", false);
  auto& intruder = InRoom("intruder", "room", false);
  const std::int32_t id = Spawn(owner);
  ASSERT_TRUE(Appeared(watcher, id));
  ASSERT_TRUE(Appeared(intruder, id));
  owner.S().SetSerializationRate(1);
  World().Step(10);

  NetworkView& forged = *intruder.S().GetView(id);
  forged.RPC("NetworkAnimatorBools", RpcTarget::Others, 1);
  forged.RPC("NetworkAnimatorTrigger", RpcTarget::Others, std::string("Attack"));
  World().Step(10);
  EXPECT_FALSE(AnimatorOf(watcher, id).GetBool("Jump"));
  EXPECT_EQ(AnimatorOf(watcher, id).CurrentStateName(), "Idle");
  EXPECT_EQ(AnimatorOf(owner, id).CurrentStateName(), "Idle");
  EXPECT_GE(LogLinesContaining("who does not control the object; dropped"), 4u) << "two messages at two members";

  // The owner sending a trigger its copies do not list is refused too.
  SyncOf(watcher, id).SetParameterSynchronized("Attack", engine::ParameterType::Trigger, false);
  SyncOf(owner, id).SetTrigger("Attack");
  World().Step(5);
  EXPECT_EQ(AnimatorOf(watcher, id).CurrentStateName(), "Idle");
  EXPECT_EQ(LogLinesContaining("trigger 'Attack' is not synchronised here; dropped"), 1u);
  EXPECT_EQ(AnimatorOf(intruder, id).CurrentStateName(), "Attack");
}

TEST_F(NetworkAnimatorTest, TheListsAreDataFieldsAndOnlyBoolsAndTriggersAreAccepted) {
  engine::ComponentRegistry registry;
  Register(registry);
  ASSERT_NE(registry.Find("NetworkAnimator"), nullptr);
  auto& client = AddClient("solo");
  engine::GameObject* object = client.E().CreateObject("data");
  auto* sync = static_cast<NetworkAnimator*>(registry.AddTo(*object, "NetworkAnimator"));
  ASSERT_NE(sync, nullptr);
  std::string error;
  EXPECT_TRUE(registry.SetField(*sync, "SynchronizedBools", std::vector<std::string>{"Jump", "Run"}, &error)) << error;
  EXPECT_TRUE(registry.SetField(*sync, "SynchronizedTriggers", std::vector<std::string>{"Attack"}, &error)) << error;
  EXPECT_TRUE(sync->IsParameterSynchronized("Run", engine::ParameterType::Bool));
  EXPECT_TRUE(sync->IsParameterSynchronized("Attack", engine::ParameterType::Trigger));
  EXPECT_FALSE(sync->IsParameterSynchronized("Attack", engine::ParameterType::Bool));

  sync->SetParameterSynchronized("Speed", engine::ParameterType::Float);
  sync->SetParameterSynchronized("Hp", engine::ParameterType::Int);
  EXPECT_EQ(LogLinesContaining("only bools and triggers are synchronised"), 2u);
  sync->SetParameterSynchronized("Run", engine::ParameterType::Bool, false);
  sync->SetParameterSynchronized("Jump", engine::ParameterType::Bool);  // already listed: once
  EXPECT_EQ(sync->SynchronizedBools, (std::vector<std::string>{"Jump"}));

  // Outside a room, without an animator, nothing breaks and nothing is sent.
  sync->SetTrigger("Attack");
  World().Step();
}

}  // namespace
}  // namespace platform::multiplayer::testing
