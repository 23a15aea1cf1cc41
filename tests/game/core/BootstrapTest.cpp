/*
 * Runs the core's bootstrap in a headless engine and checks which managers it starts, in what
 * order, and in which frames it logs progress and completion. The tests launch through the
 * CoreTest fixture, which puts doubles behind the service factories and records each log line with
 * its frame; they then step frames and compare the log, the fixture's counters and the live
 * Managers object. Two tests load another scene on top of a running bootstrap and check that the
 * first Managers object, its services and its music carry on. The last one reads the whole layer
 * collision table after start-up.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <utility>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "tests/game/core/CoreTestFixture.h"

namespace game::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Every object with this name, at any depth.
std::size_t CountNamed(const engine::Engine& engine, std::string_view name) {
  std::size_t count = 0;
  // A plain lambda cannot call itself by name, so it is held in a std::function. The capture by
  // reference lets the nested calls add to one count.
  std::function<void(engine::GameObject&)> visit = [&](engine::GameObject& object) {
    count += object.Name() == name ? 1 : 0;
    for (engine::Transform* child : object.transform().Children()) visit(child->gameObject());
  };
  for (engine::GameObject* root : engine.RootObjects()) visit(*root);
  return count;
}

constexpr auto kDebug = engine::LogLevel::Debug;

using BootstrapTest = CoreTest;

TEST_F(BootstrapTest, StartsSettingsBackendAndAdsInOrderAndReportsProgressThenCompletion) {
  Launch();
  Managers& managers = M();
  ASSERT_TRUE(managers.Setting && managers.Backend && managers.Ad);
  // Each double starts synchronously, so all three are Started as soon as the scene is in.
  EXPECT_EQ(managers.Setting->status(), ManagerStatus::Started);
  EXPECT_EQ(managers.Backend->status(), ManagerStatus::Started);
  EXPECT_EQ(managers.Ad->status(), ManagerStatus::Started);
  // The doubles add " before settings" to their entry when the settings manager is not yet
  // Started, so these bare names also prove that settings came first.
  EXPECT_THAT(startups, ElementsAre("backend", "ad"));
  EXPECT_EQ(backendsMade, 1);
  EXPECT_EQ(adsMade, 1);

  // Launch ends in frame 0, so this runs frames 1 to 5. The frames after 2 show that neither line
  // is written again.
  H().Step(5);
  EXPECT_THAT(FramesOf("Progress: 3/3", kDebug), ElementsAre(1));
  EXPECT_THAT(FramesOf("All managers started up", kDebug), ElementsAre(2));
  EXPECT_THAT(LinesStartingWith("Progress: "), ElementsAre("Progress: 3/3"));
}

TEST_F(BootstrapTest, ProgressIsReportedOnlyWhenAnotherServiceHasStarted) {
  // The factory reads this flag when it makes the double, so it has to be set before Launch.
  backendStartsLater = true;
  Launch();
  ASSERT_EQ(M().Backend->status(), ManagerStatus::Initializing);
  H().Step(4);
  // Settings and ad are Started while the backend still initializes, which gives 2 of 3. Four
  // frames with an unchanged count leave a single line.
  EXPECT_THAT(LinesStartingWith("Progress: "), ElementsAre("Progress: 2/3"));
  EXPECT_THAT(FramesOf("Progress: 2/3", kDebug), ElementsAre(1));
  EXPECT_THAT(FramesOf("All managers started up"), IsEmpty());

  static_cast<FakeBackend&>(*M().Backend).FinishStartup();
  H().Step(4);  // frames 5 to 8
  EXPECT_THAT(LinesStartingWith("Progress: "), ElementsAre("Progress: 2/3", "Progress: 3/3"));
  EXPECT_THAT(FramesOf("Progress: 3/3", kDebug), ElementsAre(5));
  EXPECT_THAT(FramesOf("All managers started up", kDebug), ElementsAre(6));
}

TEST_F(BootstrapTest, WithoutFactoriesOnlyTheSettingsManagerIsStarted) {
  Launch(/*withServices=*/false);
  EXPECT_EQ(M().Backend, nullptr);
  EXPECT_EQ(M().Ad, nullptr);
  ASSERT_NE(M().Setting, nullptr);
  EXPECT_EQ(M().Setting->status(), ManagerStatus::Started);

  H().Step(5);
  // The total counts just the managers that exist, so it is 1 here and not 3, and completion does
  // not wait for the absent services.
  EXPECT_THAT(FramesOf("Progress: 1/1", kDebug), ElementsAre(1));
  EXPECT_THAT(FramesOf("All managers started up", kDebug), ElementsAre(2));
  EXPECT_THAT(LinesStartingWith("Progress: "), ElementsAre("Progress: 1/1"));
}

TEST_F(BootstrapTest, ASecondBootstrapRemovesItselfAndLeavesTheFirstUntouched) {
  Launch();
  H().Step(2);
  // Plain pointers are kept so that the checks below compare identity: an equal but newly made
  // manager would fail them.
  Managers* first = &M();
  SettingManager* setting = first->Setting.get();
  IBackendManager* backend = first->Backend.get();
  IAdManager* ad = first->Ad.get();
  setting->PlayMusic(SettingManager::MusicSort::Main);
  ASSERT_TRUE(setting->Music && setting->Music->IsPlaying());

  // What a second Awake would redo if it went past its guard.
  engine::Layers::IgnoreLayerCollision(0, 31, false);
  engine::Application::SetTargetFrameRate(30);
  const std::size_t recordsBefore = H().Audio().Records().size();
  // From here the log holds only what the second load writes. The counters and the startups list
  // are not cleared, so they must still show their values from the first launch.
  log.clear();

  ASSERT_TRUE(E().LoadSceneNow("MainScene"));
  H().Step(3);

  EXPECT_EQ(Managers::Instance(), first);
  EXPECT_EQ(first->Setting.get(), setting);
  EXPECT_EQ(first->Backend.get(), backend);
  EXPECT_EQ(first->Ad.get(), ad);
  EXPECT_EQ(backendsMade, 1);
  EXPECT_EQ(adsMade, 1);
  EXPECT_EQ(startups.size(), 2u);
  EXPECT_THAT(LinesStartingWith("Progress: "), IsEmpty());

  EXPECT_EQ(H().Audio().Records().size(), recordsBefore) << "the music was restarted or stopped";
  EXPECT_TRUE(setting->Music && setting->Music->IsPlaying());
  EXPECT_EQ(setting->currentMusic, SettingManager::MusicSort::Main);

  // Find returns one object and could hide a duplicate, so the whole tree is counted as well.
  EXPECT_EQ(CountNamed(E(), "Managers"), 1u);
  EXPECT_EQ(CountNamed(E(), "MusicSource"), 1u);
  EXPECT_EQ(CountNamed(E(), "SoundSource"), 1u);
  EXPECT_EQ(E().Find("Managers"), &first->gameObject());

  // Start-up makes layers 0 and 31 ignore each other, so a false here shows that the second
  // bootstrap did not apply its layer set-up again.
  EXPECT_FALSE(engine::Layers::GetIgnoreLayerCollision(0, 31));
  EXPECT_EQ(engine::Application::TargetFrameRate(), 30);
}

TEST_F(BootstrapTest, SurvivesASceneChangeWithItsMusic) {
  Boot();
  E().Scenes().Register("Arena", [](engine::Engine& e) { e.CreateObject("Floor"); });
  // With no factories the bootstrap has only its settings manager, which is all that the music
  // needs.
  Managers::SetServiceFactories({});
  ASSERT_TRUE(E().LoadSceneNow("MainScene"));
  H().Step(2);
  Managers* first = &M();
  S().PlayMusic(SettingManager::MusicSort::Peace);
  const std::size_t recordsBefore = H().Audio().Records().size();

  // LoadScene takes effect at the end of a frame, unlike LoadSceneNow, so frames have to pass
  // before the checks.
  ASSERT_TRUE(E().LoadScene("Arena"));
  H().Step(2);

  ASSERT_EQ(E().ActiveSceneName(), "Arena");
  ASSERT_NE(E().Find("Floor"), nullptr);
  EXPECT_EQ(Managers::Instance(), first);
  EXPECT_EQ(E().Find("Managers"), &first->gameObject());
  // Looking up by path shows that the sources are still children of Managers, not just present
  // somewhere.
  EXPECT_NE(E().Find("Managers/MusicSource"), nullptr);
  EXPECT_NE(E().Find("Managers/SoundSource"), nullptr);
  EXPECT_EQ(H().Audio().Records().size(), recordsBefore);
  EXPECT_TRUE(S().Music && S().Music->IsPlaying());
}

TEST_F(BootstrapTest, IgnoresExactlyTheSevenLayerPairsAfterStartUp) {
  // If the pair were already ignored before Launch, the table below would prove nothing about
  // start-up.
  ASSERT_FALSE(engine::Layers::GetIgnoreLayerCollision(0, 31));
  Launch();
  const std::set<std::pair<int, int>> ignored = {{0, 31}, {0, 8}, {8, 10}, {8, 31}, {9, 31}, {10, 31}, {11, 31}};
  for (int a = 0; a < engine::Layers::COUNT; ++a) {
    for (int b = 0; b < engine::Layers::COUNT; ++b) {
      // The set lists each pair with the smaller layer first, so both orders map to one entry:
      // (31, 8) is looked up as {8, 31}. The loops thereby check that the table is symmetric too.
      const bool expected = ignored.count({std::min(a, b), std::max(a, b)}) != 0;
      EXPECT_EQ(engine::Layers::GetIgnoreLayerCollision(a, b), expected) << "layers " << a << " and " << b;
    }
  }
  EXPECT_FALSE(engine::Layers::GetIgnoreLayerCollision(0, 12));
}

}  // namespace
}  // namespace game::testing
