/*
 * Plays the boss stage and checks the rules of the fight: energy and fever, the boss's round of
 * appearing, attacking and dissolving, the sudden attacks, and what happens when the stage is left
 * or parts of it are missing. Most hits are reported straight to QuestObserver as quest 1, so
 * energy can be tested without aiming; one test throws a real kunai to cover the whole path. Time
 * passes only through the Step calls, so the checks on durations look shortly before and shortly
 * after the expected moment.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/physics/Layers.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/CircleBar.h"
#include "game/core/GameLayers.h"
#include "game/level_objects/DissolveEffect.h"
#include "game/matches/SuddenAttack.h"
#include "tests/game/single_player/BossStageFixture.h"

namespace game::testing {
namespace {

class BossFightTest : public BossStageTest {
 protected:
  // Reports one quest step (what the boss does when a weapon hits it) and lets a frame pass.
  void Hit() {
    QuestObserver::QuestCompleted(1, std::nullopt);
    Step(1);
  }
  engine::GameObject& Boss(Map25Manager& manager) { return *manager.boss.Get(); }
};

TEST_F(BossFightTest, EachHitDrainsOneEnergyFeverMessageShowsOnceAndZeroClears) {
  Map25Manager* manager = PlayBossFight();
  ASSERT_NE(manager, nullptr);
  ASSERT_EQ(manager->suddenAttacks.size(), 3u);
  ASSERT_EQ(manager->Points.size(), 2u);
  ASSERT_NE(manager->message.Get(), nullptr);
  ASSERT_NE(manager->energyBar.Get(), nullptr);
  engine::Image* bar = manager->energyBar->GetComponent<engine::Image>();
  ASSERT_NE(bar, nullptr);
  // The bar fills whichever image it is given, so it gets the one whose fillAmount is read below.
  manager->energyBar->Bar = bar;
  engine::GameObject& message = *manager->message.Get();
  EXPECT_FALSE(message.ActiveSelf()) << "hidden until fever";
  EXPECT_EQ(manager->energy, 7);

  Hit();
  EXPECT_EQ(manager->energy, 6);
  EXPECT_FALSE(manager->IsFever());
  EXPECT_FALSE(message.ActiveSelf()) << "6 is not fever yet";
  // The expected fill is the energy over 15, not over the 7 this map starts with: 6 gives 0.4 and
  // 5 gives about 0.33.
  EXPECT_NEAR(bar->fillAmount, 6.0f / 15.0f, 1e-5f);

  Hit();  // 6 -> 5: fever begins
  EXPECT_EQ(manager->energy, 5);
  EXPECT_TRUE(manager->IsFever());
  EXPECT_TRUE(message.ActiveSelf());
  ASSERT_NE(message.GetComponent<engine::Text>(), nullptr);
  EXPECT_EQ(message.GetComponent<engine::Text>()->text, "보스가 분노했습니다!");
  EXPECT_NEAR(bar->fillAmount, 5.0f / 15.0f, 1e-5f);
  // Together with the step below this brackets the end of the message: still there at about 3.8 s,
  // gone at about 4.2 s. The margins leave room for the frames that Hit and the rounding add.
  StepSeconds(Map25Manager::MESSAGE_TIME - 0.2f);
  EXPECT_TRUE(message.ActiveSelf()) << "shown for 4 seconds";
  StepSeconds(0.4f);
  EXPECT_FALSE(message.ActiveSelf()) << "removed after 4 seconds";

  // Further hits never show it again; the stage goes on until the last unit.
  int shownFrames = 0;
  for (int expected = 4; expected >= 1; --expected) {
    Hit();
    EXPECT_EQ(manager->energy, expected);
    // Watches half a second after each of the four hits, 120 frames in all, so a message that
    // flashed up only briefly would be counted too.
    for (int frame = 0; frame < 30; ++frame) {
      if (message.ActiveSelf()) ++shownFrames;
      Step(1);
    }
  }
  EXPECT_EQ(shownFrames, 0);
  // The stage must not end early: from 7, six hits leave 1, and only the seventh clears it.
  EXPECT_FALSE(Manager()->Finished()) << "energy 1 is not a clear";

  Hit();  // 1 -> 0
  EXPECT_EQ(manager->energy, 0);
  EXPECT_NEAR(bar->fillAmount, 0.0f, 1e-5f);
  EXPECT_TRUE(Manager()->Finished());
  ASSERT_NE(Manager()->clearWindow.Get(), nullptr);
  EXPECT_TRUE(Manager()->clearWindow->ActiveSelf()) << "the story stage's clear";
  EXPECT_FALSE(Manager()->failedWindow->ActiveSelf());
  EXPECT_TRUE(UnexpectedErrors().empty()) << UnexpectedErrors().front();
}

TEST_F(BossFightTest, BossAppearsAtAPointAttacksAndAHitDissolvesIt) {
  Map25Manager* manager = PlayBossFight();
  ASSERT_NE(manager, nullptr);
  engine::GameObject& boss = Boss(*manager);
  DissolveEffect* dissolve = boss.GetComponent<DissolveEffect>();
  ASSERT_NE(dissolve, nullptr);
  EXPECT_FALSE(boss.ActiveSelf()) << "hidden until its first appearance";
  const int enemy = engine::Layers::NameToLayer(GameLayers::ENEMY);
  const int ignore = engine::Layers::NameToLayer(GameLayers::IGNORE);

  // The limit counts frames, 60 to a second, so this waits at most twice the expected half second.
  ASSERT_TRUE(StepUntil([&] { return boss.ActiveSelf(); }, 60)) << "appears 0.5 s after the start";
  EXPECT_EQ(boss.Layer(), enemy);
  EXPECT_FALSE(dissolve->isDissolving);
  // At a point, facing right at the even one (its sprite flipped) and left at the odd one.
  const engine::Vec3 at = boss.transform().Position();
  // The boss may take either of its two points, so the test finds out which one from the height
  // (1.7 or 8.0) and derives the expected facing from that.
  const bool atFirst = std::abs(at.y - 1.7f) < 1e-3f;
  EXPECT_TRUE(atFirst || std::abs(at.y - 8.0f) < 1e-3f) << at.y;
  EXPECT_NEAR(at.x, 8.0f, 1e-3f);
  EXPECT_EQ(boss.GetComponent<engine::SpriteRenderer>()->flipX, atFirst);

  // It attacks 1.5 s after appearing: a sword leaves it.
  StepSeconds(Map25Manager::APPEAR_TIME + 0.1f);
  EXPECT_NE(E().Find("Sword"), nullptr) << "the boss threw a sword";

  // A second after the attack it dissolves, out of reach; hidden a second later, and for a
  // second before it appears again.
  ASSERT_TRUE(StepUntil([&] { return dissolve->isDissolving; }, 60));
  // The boss is still active and drawn while it dissolves; the change of layer is what keeps
  // weapons from hitting it again.
  EXPECT_EQ(boss.Layer(), ignore);
  ASSERT_TRUE(StepUntil([&] { return !boss.ActiveSelf(); }, 60));
  // Still hidden just before the time is up, and back within the next 10 frames: the two checks
  // pin the pause down from both sides.
  StepSeconds(Map25Manager::HIDDEN_TIME - 0.1f);
  EXPECT_FALSE(boss.ActiveSelf());
  ASSERT_TRUE(StepUntil([&] { return boss.ActiveSelf(); }, 10));

  // A hit: dissolving at once, out of reach, hidden a second later.
  QuestObserver::QuestCompleted(1, std::nullopt);
  // No frame is stepped between the report and this check, so the report itself has to start the
  // dissolving and change the layer.
  EXPECT_TRUE(dissolve->isDissolving);
  EXPECT_EQ(boss.Layer(), ignore);
  StepSeconds(Map25Manager::DISSOLVE_TIME - 0.1f);
  EXPECT_TRUE(boss.ActiveSelf());
  StepSeconds(0.2f);
  EXPECT_FALSE(boss.ActiveSelf());
  // The amount has reached its full value by the time the boss is hidden.
  EXPECT_FLOAT_EQ(dissolve->dissolveAmout, 1.0f);
  // And it comes back.
  ASSERT_TRUE(StepUntil([&] { return boss.ActiveSelf(); }, 200));
  EXPECT_FALSE(dissolve->isDissolving);
  EXPECT_EQ(boss.Layer(), enemy);
}

TEST_F(BossFightTest, AKunaiThrownAtTheBossDrainsOneEnergy) {
  Map25Manager* manager = PlayBossFight();
  ASSERT_NE(manager, nullptr);
  engine::GameObject& boss = Boss(*manager);
  Ninja* ninja = Manager()->ninja.Get();
  ASSERT_NE(ninja, nullptr);
  // Face right (towards the boss).
  Hold(engine::Key::Right, true);
  Step(2);
  Hold(engine::Key::Right, false);
  Step(1);
  // Wait for it at the point in front of the ninja, then throw.
  const auto atFirstPoint = [&] {
    // All three conditions matter: a hidden boss cannot be hit, one at height 8.0 is out of the
    // line of the throw, and a dissolving one is on the layer that weapons do not reach.
    return boss.ActiveSelf() && std::abs(boss.transform().Position().y - 1.7f) < 1e-3f &&
           !boss.GetComponent<DissolveEffect>()->isDissolving;
  };
  int throws = 0, cycles = 0;
  // One throw may not be enough, since the boss can leave before the kunai arrives, so the test
  // tries again for up to 20 cycles and stops as soon as the energy changes.
  for (; cycles < 20 && manager->energy == 7 && !Manager()->Finished(); ++cycles) {
    // 300 frames are 5 s, while a full round of the boss takes about 4.5 s (1.5 until the attack,
    // then 1 each until it dissolves, hides and returns). If it keeps to the other point the wait
    // can run out, which only uses up a cycle.
    if (StepUntil(atFirstPoint, 300)) {
      ++throws;
      // The key is down for a single frame, so each press is one throw.
      Hold(engine::Key::A, true);
      Step(1);
      Hold(engine::Key::A, false);
      // Waits for this kunai to hit or for the boss to get out of reach before anything else is
      // thrown, so two kunais cannot drain two units.
      StepUntil([&] { return manager->energy != 7 || !atFirstPoint(); }, 100);
    }
    // Lets the current visit end, so the next cycle aims at a new appearance and not at the rest
    // of this one.
    StepUntil([&] { return !boss.ActiveSelf(); }, 300);
  }
  EXPECT_EQ(manager->energy, 6) << "one kunai, one unit; " << throws << " throws in " << cycles << " cycles, ninja at "
                                << ninja->transform().Position().x << ", " << ninja->transform().Position().y;
  EXPECT_FALSE(Manager()->Finished());
}

TEST_F(BossFightTest, WithEveryAttackBusyTheTurnIsSkippedAndLaunchesGoOn) {
  Map25Manager* manager = PlayBossFight();
  ASSERT_NE(manager, nullptr);
  ASSERT_EQ(manager->suddenAttacks.size(), 3u);
  // What each attack looked like one frame earlier; launches and forbidden moves are found by
  // comparing with it.
  struct Seen {
    bool active = false;
    engine::Vec3 at{};
    int launches = 0;
  };
  std::vector<Seen> seen(manager->suddenAttacks.size());
  for (std::size_t i = 0; i < seen.size(); ++i) {
    SuddenAttack* attack = manager->suddenAttacks[i].Get();
    EXPECT_EQ(attack->index, static_cast<int>(i));
    EXPECT_FALSE(attack->gameObject().ActiveSelf()) << "idle until launched";
  }
  // For example, with launches at 0, 0.4 and 0.8 s the turn at 1.2 s finds all three attacks
  // running. The first is free again at 1.7 s at the earliest, so the turn at 2.0 s can launch it
  // once more.
  int framesAllBusy = 0, launchesAfterAllBusy = 0;
  // 0.4 s between turns while each attack runs 1.7 s or more: every fourth turn or so finds
  // them all running.
  for (int frame = 0; frame < static_cast<int>(8.0f / STEP); ++frame) {
    Step(1);
    bool allBusy = true;
    for (std::size_t i = 0; i < seen.size(); ++i) {
      engine::GameObject& object = manager->suddenAttacks[i]->gameObject();
      const engine::Vec3 at = object.transform().Position();
      // Going from inactive to active is a launch. The position is not compared in that frame,
      // because a launch may place the attack somewhere new; while it keeps running it has to stay
      // put.
      if (object.ActiveSelf() && !seen[i].active) {
        ++seen[i].launches;
        // framesAllBusy is raised after this inner loop, so the launch that makes the last attack
        // busy is not counted here, only those in later frames.
        if (framesAllBusy > 0) ++launchesAfterAllBusy;
      } else if (object.ActiveSelf()) {
        EXPECT_FLOAT_EQ(at.x, seen[i].at.x) << "attack " << i << " relaunched while running, frame " << frame;
        EXPECT_FLOAT_EQ(at.y, seen[i].at.y) << "attack " << i << " relaunched while running, frame " << frame;
      }
      seen[i].active = object.ActiveSelf();
      seen[i].at = at;
      allBusy = allBusy && seen[i].active;
    }
    if (allBusy) ++framesAllBusy;
  }
  EXPECT_GT(framesAllBusy, 0) << "the turns should have found every attack running";
  EXPECT_GT(launchesAfterAllBusy, 0) << "the attack routine stopped after a skipped turn";
  // One launch each could come from the first three turns alone; a second one shows that every
  // attack is used again after it ends.
  for (std::size_t i = 0; i < seen.size(); ++i) EXPECT_GE(seen[i].launches, 2) << "attack " << i;
  EXPECT_FALSE(Manager()->Finished()) << "the attacks are placed away from the ninja";
}

TEST_F(BossFightTest, LeavingTheStageRemovesOnlyItsOwnQuestCallback) {
  Map25Manager* manager = PlayBossFight();
  ASSERT_NE(manager, nullptr);
  EXPECT_TRUE(QuestObserver::OnQuest().Contains(manager));
  int otherReports = 0;
  // Only the address matters: it is the key under which the callback is added, looked up and
  // removed.
  const int otherOwner = 0;
  QuestObserver::OnQuest().Add(&otherOwner, [&](std::uint8_t, const Achiever&) { ++otherReports; });

  Manager()->GoHome();
  Step(3);
  ASSERT_EQ(E().Find("Map2-5", true), nullptr) << "the stage is gone";
  EXPECT_FALSE(QuestObserver::OnQuest().Contains(manager));
  EXPECT_TRUE(QuestObserver::OnQuest().Contains(&otherOwner));
  QuestObserver::QuestCompleted(1, std::nullopt);  // reaches no freed manager
  EXPECT_EQ(otherReports, 1);
  // The callback refers to a local of this test and the observer's list outlives the test, so it
  // must be taken out here.
  QuestObserver::OnQuest().Remove(&otherOwner);
}

TEST_F(BossFightTest, MissingPartsAreReportedAndTheRestRuns) {
  engine::GameObject* object = E().CreateObject("BossStage");
  // The object is inactive while the component is added and its fields are set, so the manager
  // starts with these values when it is activated below.
  object->SetActive(false);
  Map25Manager* manager = object->AddComponent<Map25Manager>();
  manager->energy = 2;
  manager->bossPath = "Nowhere/Boss";
  manager->normalCoolTime = 0.0f;
  manager->messagePath = "Nowhere/Message";
  object->SetActive(true);
  // Long enough for the boss and attack routines to have had their first turns without the parts
  // they use.
  StepSeconds(3.0f);
  for (const char* named : {"'Nowhere/Boss'", "'SuddenAttacks'", "'Points'", "'Nowhere/Message'", "normalCoolTime"}) {
    EXPECT_TRUE(std::any_of(errors.begin(), errors.end(),
                            [&](const std::string& line) { return line.find(named) != std::string::npos; }))
        << "no error line names " << named;
  }
  int clears = 0;
  SuccessObserver::OnSuccess().Add(&clears, [&](const Achiever& data) {
    ++clears;
    EXPECT_FALSE(data.has_value()) << "nobody in particular cleared it";
  });
  // Energy 2 goes to 1 and then to 0. The fight has to count down and report its success once,
  // even without a boss, points or message.
  QuestObserver::QuestCompleted(1, std::nullopt);
  QuestObserver::QuestCompleted(1, std::nullopt);
  Step(1);
  EXPECT_EQ(manager->energy, 0);
  EXPECT_EQ(clears, 1);
  SuccessObserver::OnSuccess().Remove(&clears);
}

}  // namespace
}  // namespace game::testing
