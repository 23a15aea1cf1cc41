// The ninja in a room: two or three clients in one in-memory room.
#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/physics/Collider2D.h"
#include "engine/ui/Text.h"
#include "game/character/MultiPlayer.h"
#include "game/character/Weapon.h"
#include "game/character/WeaponPool.h"
#include "game/rooms/NetEvent.h"
#include "platform/multiplayer/NetworkStream.h"
#include "tests/game/character/NinjaFixture.h"

namespace game::testing {
namespace {

namespace mp = platform::multiplayer;
using engine::Key;

class EventLog : public mp::MultiplayerCallbacks {
 public:
  void OnEvent(const mp::EventData& event) override { events.push_back(event); }
  std::vector<mp::EventData> events;
};

// A room ninja drops its weapon pool and keeps its name tag; the copies know their owner's
// nickname from the instantiation data.
TEST_F(NinjaRoomTest, RoomNinjaHasNameTagAndNoPool) {
  Join({"alice", "bob"});
  Client& a = *Clients()[0];
  Client& b = *Clients()[1];
  Ninja* bobOnA = NinjaOf(a, "bob");
  ASSERT_NE(bobOnA, nullptr);
  EXPECT_EQ(bobOnA->Pool(), nullptr);
  EXPECT_EQ(bobOnA->gameObject().GetComponent<WeaponPool>(), nullptr);
  ASSERT_NE(bobOnA->NameTag(), nullptr);
  EXPECT_EQ(bobOnA->NameTag()->NameText()->text, "bob");
  EXPECT_FALSE(bobOnA->NameTag()->StateText()->gameObject().ActiveSelf()) << "the state line starts hidden";
  EXPECT_EQ(b.own->NameTag()->NameText()->text, "bob");
}

// alice's kunai flies into bob: on bob's client he is stunned for 0.4 s with the stun text and
// pushed in the kunai's direction; the kunai is removed for everyone.
TEST_F(NinjaRoomTest, KunaiOfAnotherPlayerStunsAndPushes) {
  Join({"alice", "bob"});
  Client& a = *Clients()[0];
  Client& b = *Clients()[1];
  Hold(a, Key::A);
  room.Step();
  Hold(a, Key::A, false);
  bool stunned = false;
  float push = 0.0f;
  ASSERT_TRUE(room.StepUntil([&] {
    if (b.own->IsStunned()) {
      stunned = true;
      push = b.own->Body()->Velocity().x;
    }
    return stunned;
  }));
  EXPECT_GT(push, 4.0f) << "knocked back to the right";
  mp::NetworkView* view = b.own->networkView();
  ASSERT_NE(view, nullptr);
  engine::Text* state = b.own->NameTag()->StateText();
  EXPECT_TRUE(state->gameObject().ActiveSelf());
  EXPECT_EQ(state->text, "기 절");
  EXPECT_EQ(state->color, (engine::Color{1.0f, 0.3f, 0.3f, 1.0f}));
  EXPECT_FALSE(NinjaOf(a, "alice")->IsStunned()) << "the thrower is not hit by its own kunai";
  room.StepSeconds(0.46f);
  EXPECT_FALSE(b.own->IsStunned());
  EXPECT_FALSE(state->gameObject().ActiveSelf()) << "the text goes with the stun";
  // The kunai is gone on both clients.
  auto weapons = [](Client& c) {
    int count = 0;
    for (engine::GameObject* root : c.E().RootObjects()) {
      if (Weapon* w = root->GetComponent<Weapon>(); w != nullptr && root->ActiveInHierarchy()) ++count;
    }
    return count;
  };
  EXPECT_TRUE(room.StepUntil([&] { return weapons(a) == 0 && weapons(b) == 0; }));
}

// Which weapons hurt, decided on the hit ninja's client: a flying weapon of another team
// does; the ninja's own, a stuck one, a team mate's, and any while invincible do not.
TEST_F(NinjaRoomTest, HitRuleSparesOwnStuckTeamAndInvincible) {
  Join({"alice", "bob", "carol"}, {{"isTeam", mp::Value(true)}});
  Client& a = *Clients()[0];
  Client& b = *Clients()[1];
  Client& c = *Clients()[2];
  for (auto [client, team] : {std::pair{&a, 0}, std::pair{&b, 1}, std::pair{&c, 1}}) {
    ASSERT_TRUE(AssignTeam(*client, team));
  }
  room.StepSeconds(0.3f);
  struct Case {
    Client* thrower;
    std::string owner;
    bool stuck;
    bool invincible;
    bool hurts;
    const char* what;
  } cases[] = {
      {&a, "alice", false, false, true, "another team's flying kunai"},
      {&b, "bob", false, false, false, "bob's own"},
      {&c, "carol", false, false, false, "a team mate's"},
      {&a, "alice", true, false, false, "a stuck one"},
      {&a, "alice", false, true, false, "while invincible"},
  };
  for (const Case& hit : cases) {
    // A weapon far from everyone, then handed to bob's trigger on bob's client.
    engine::GameObject* thrown = hit.thrower->S().Instantiate(
        "Weapon", {25.0f, 8.0f, 0.0f}, 0.0f, 0,
        mp::ValueArray{mp::ToValue(1.0f), mp::ToValue(std::string("Kunai")), mp::ToValue(hit.owner)});
    ASSERT_NE(thrown, nullptr);
    const int viewId = thrown->GetComponent<mp::NetworkView>()->ViewID;
    Weapon* copy = nullptr;
    ASSERT_TRUE(room.StepUntil([&] {
      mp::NetworkView* view = b.S().GetView(viewId);
      copy = view != nullptr ? view->gameObject().GetComponent<Weapon>() : nullptr;
      return copy != nullptr;
    }));
    b.own->StunTimer = 0.0f;
    room.Run(b, [&] {
      if (hit.stuck) copy->Body()->SetType(engine::BodyType::Static);
      if (hit.invincible) b.own->SetInvincibility();
      b.own->OnTriggerEnter2D(*copy->Collider());
    });
    EXPECT_EQ(b.own->IsStunned(), hit.hurts) << hit.what;
    hit.thrower->S().Destroy(thrown);
    room.StepSeconds(2.2f);  // invincibility over
  }
}

// The owner streams facing, position and velocity; a copy extrapolates by velocity × 2 × lag,
// snaps when more than 1.5 away and otherwise glides by frame time × 3 per frame.
TEST_F(NinjaRoomTest, RemoteCopyExtrapolatesSnapsAndGlides) {
  Join({"alice", "bob"});
  Client& b = *Clients()[1];
  Ninja& aliceOnB = *NinjaOf(b, "alice");
  ASSERT_FALSE(aliceOnB.IsOwnCopy());

  // Reading a state written 100 ms ago: facing left, at (5, 2), moving right at 3.
  room.Run(b, [&] {
    const mp::ValueArray values{mp::ToValue(true), mp::ToValue(engine::Vec2{5.0f, 2.0f}),
                                mp::ToValue(engine::Vec2{3.0f, 0.0f})};
    mp::NetworkStream stream(values);
    mp::MessageInfo info;
    info.SentServerTimeMs = b.S().ServerTimestamp() - 100;
    aliceOnB.OnSerializeView(stream, info);
    EXPECT_TRUE(aliceOnB.FacingLeft());
    EXPECT_NEAR(aliceOnB.networkPosition.x, 5.0f + 3.0f * 2.0f * 0.1f, 1e-3f);
    EXPECT_NEAR(aliceOnB.Body()->Position().x, aliceOnB.networkPosition.x, 1e-3f) << "2.6 away: snapped";
    EXPECT_EQ(aliceOnB.Body()->Velocity(), (engine::Vec2{3.0f, 0.0f}));
  });

  // A malformed update is refused whole.
  room.Run(b, [&] {
    const engine::Vec2 before = aliceOnB.networkPosition;
    const mp::ValueArray values{mp::ToValue(1), mp::ToValue(std::string("x"))};
    mp::NetworkStream stream(values);
    const std::size_t reported = room.Log().EngineLinesContaining("'alice': malformed state update ignored");
    aliceOnB.OnSerializeView(stream, mp::MessageInfo{});
    EXPECT_EQ(aliceOnB.networkPosition, before);
    EXPECT_EQ(room.Log().EngineLinesContaining("'alice': malformed state update ignored"), reported + 1);
  });

  // Let the real stream settle the copy on alice's ninja standing at x = 3.
  room.StepSeconds(1.0f);
  EXPECT_NEAR(aliceOnB.Body()->Position().x, 3.0f, 0.05f);
  // Pushed 1 unit off: under the threshold it glides back, 6 % of the gap per 20 ms frame.
  room.Run(b, [&] { aliceOnB.Body()->SetPosition({4.0f, aliceOnB.Body()->Position().y}); });
  const float gap0 = aliceOnB.Body()->Position().x - aliceOnB.networkPosition.x;
  room.Step();
  const float gap1 = aliceOnB.Body()->Position().x - aliceOnB.networkPosition.x;
  EXPECT_GT(gap0, 0.8f);
  EXPECT_NEAR(gap1 / gap0, 1.0f - test_support::FRAME * aliceOnB.InterSpeed, 0.02f);
  room.StepSeconds(2.0f);
  EXPECT_NEAR(aliceOnB.Body()->Position().x, 3.0f, 0.05f) << "glided home";
}

// Sliding on the owner's client reaches the copies through the animation sync, and the copy
// widens its box to match.
TEST_F(NinjaRoomTest, CopyFollowsTheOwnersSlideAndBox) {
  Join({"alice", "bob"});
  Client& a = *Clients()[0];
  Client& b = *Clients()[1];
  Ninja& aliceOnB = *NinjaOf(b, "alice");
  Hold(a, Key::Down);
  room.Step();
  Hold(a, Key::Down, false);
  ASSERT_TRUE(room.StepUntil([&] { return aliceOnB.IsSliding(); }, 20));
  room.Step();
  EXPECT_EQ(aliceOnB.Box()->size, aliceOnB.slideSize);
  ASSERT_TRUE(room.StepUntil([&] { return !aliceOnB.IsSliding(); }, 60));
  room.Step();
  EXPECT_EQ(aliceOnB.Box()->size, aliceOnB.standSize);
  (void)a;
}

// Sounds are raised for the others with the ninja's position; a chat line of a player shows
// that player's bubble for 2 s on every client.
TEST_F(NinjaRoomTest, SoundEventsAndChatBubble) {
  Join({"alice", "bob"});
  Client& a = *Clients()[0];
  Client& b = *Clients()[1];
  EventLog log;
  b.S().AddCallbackTarget(&log);
  Hold(a, Key::Space);
  room.Step();
  Hold(a, Key::Space, false);
  ASSERT_TRUE(room.StepUntil([&] { return !log.events.empty(); }, 20));
  const mp::EventData& sound = log.events.front();
  EXPECT_EQ(sound.Code, NetEvent::WATCHER_SOUND);
  const mp::ValueArray* payload = sound.CustomData.GetArray();
  ASSERT_NE(payload, nullptr);
  ASSERT_EQ(payload->size(), 2u);
  EXPECT_NEAR(mp::AsVec3((*payload)[0])->x, 3.0f, 0.1f);
  EXPECT_EQ(mp::AsString((*payload)[1]), "Jump");
  b.S().RemoveCallbackTarget(&log);

  Ninja& bobOnA = *NinjaOf(a, "bob");
  ASSERT_NE(bobOnA.chatting, nullptr);
  EXPECT_FALSE(bobOnA.chatting->ActiveSelf());
  b.S().RaiseEvent(NetEvent::CHAT,
                   mp::ToValue(mp::ValueArray{mp::ToValue(std::string("bob")), mp::ToValue(std::string("hi"))}),
                   {.Receivers = mp::EventReceivers::All, .TargetActors = {}});
  ASSERT_TRUE(room.StepUntil([&] { return bobOnA.chatting->ActiveSelf() && b.own->chatting->ActiveSelf(); }, 20));
  EXPECT_FALSE(NinjaOf(a, "alice")->chatting->ActiveSelf()) << "only the sender's bubble";
  room.StepSeconds(1.9f);
  EXPECT_TRUE(bobOnA.chatting->ActiveSelf());
  room.StepSeconds(0.2f);
  EXPECT_FALSE(bobOnA.chatting->ActiveSelf());
}

// Respawn sends "DestroyRope" to everyone: every copy lets go of what it holds.
TEST_F(NinjaRoomTest, RespawnReleasesTheRopeOnEveryClient) {
  Join({"alice", "bob"});
  Client& a = *Clients()[0];
  Client& b = *Clients()[1];
  FakeRope onA, onB;
  Ninja& aliceOnB = *NinjaOf(b, "alice");
  aliceOnB.GetOnRope(onB);
  a.own->GetOnRope(onA);
  room.Run(a, [&] { a.own->Respawn({8.0f, 2.0f, 0.0f}); });
  ASSERT_TRUE(room.StepUntil([&] { return onB.destroyed > 0; }, 20));
  EXPECT_EQ(onA.destroyed, 1);
  EXPECT_FALSE(aliceOnB.IsRope());
}

// The remote calls of the ninja's view reach every copy: skin, invincibility, rope release.
TEST_F(NinjaRoomTest, RemoteCallsReachEveryCopy) {
  Join({"alice", "bob"});
  Client& a = *Clients()[0];
  Client& b = *Clients()[1];
  Ninja& aliceOnB = *NinjaOf(b, "alice");
  FakeRope rope;
  aliceOnB.GetOnRope(rope);
  room.Run(a, [&] { a.own->networkView()->RPC("ChangeSkin", mp::RpcTarget::All, std::string("Mina")); });
  ASSERT_TRUE(
      room.StepUntil([&] { return aliceOnB.GetAnimator()->controller == "Animations/Characters/Mina/Mina"; }, 20));
  EXPECT_EQ(a.own->GetAnimator()->controller, "Animations/Characters/Mina/Mina");
  EXPECT_EQ(rope.destroyed, 1) << "a skin change lets go of the rope";
  room.Run(a, [&] { a.own->networkView()->RPC("SetInvincibility", mp::RpcTarget::All); });
  ASSERT_TRUE(room.StepUntil([&] { return aliceOnB.IsInvincibility(); }, 20));
  EXPECT_TRUE(a.own->IsInvincibility());
}

}  // namespace
}  // namespace game::testing
