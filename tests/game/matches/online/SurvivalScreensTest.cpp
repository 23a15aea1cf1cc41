// The survival screens: an attack, the standings lines, and the end windows of a joint place,
// a team win and a team draw; saved into $NINJA_SCREEN_SHOTS when it names a folder.
#include "game/matches/SuddenBoltAttack.h"
#include "game/matches/SuddenFireAttack.h"
#include "tests/game/matches/online/MatchScreens.h"
#include "tests/game/matches/online/SurvivalFixture.h"

namespace game::testing {
namespace {

using SurvivalScreensTest = SurvivalMatch<MatchScreensTest>;

TEST_F(SurvivalScreensTest, TheAttacks) {
  Client& alice = Enter("alice", SOLO);
  Client& bob = Enter("bob");
  Enter("carol");
  Start(alice);
  // The master (calm: its own list is empty) strikes where bob stands, by the attacks' numbers:
  // a bolt at his x, a flame at his height from the left.
  const engine::Vec3 at = bob.M().ninja->transform().Position();
  room.Run(alice, [&] {
    for (const auto& attack : bob.Survival().suddenAttacks) {
      const bool bolt = dynamic_cast<SuddenBoltAttack*>(attack.Get()) != nullptr;
      const bool flame = dynamic_cast<SuddenFireAttack*>(attack.Get()) != nullptr;
      if (!bolt && !flame) continue;
      const engine::Vec3 own = attack->transform().Position();
      alice.M().networkView()->RPC(NetworkVocabulary::SUDDEN_ATTACK, mp::RpcTarget::All, attack->index,
                                   bolt ? engine::Vec3{at.x, own.y, 0.0f} : engine::Vec3{own.x, at.y, 0.0f}, flame);
    }
  });
  room.StepSeconds(0.42f);  // the third blink step: the warnings lit
  Shoot(bob, "survival-attack-warning.png");
  room.StepSeconds(1.38f);  // the bolt strikes 1.7 s after the call, for 0.5 s
  Shoot(bob, "survival-attack-strike.png");
  EXPECT_EQ(Deaths(bob, bob), 1) << "the bolt kills";
  ASSERT_TRUE(room.StepUntil([&] { return alice.Log().Heard("OnGameTimer 30"); },
                             test_support::ClientRoom::Frames(SurvivalNormalManager::SURVIVAL_PLAY_TIME)));
  Shoot(bob, "survival-more-attacks.png");
  EXPECT_EQ(bob.Text("Message"), "<size=100>더 많은 함정이 출몰합니다</size>");
}

TEST_F(SurvivalScreensTest, SoloStandingsAndAJointPlace) {
  Client& alice = Enter("alice", SOLO);
  Client& bob = Enter("bob");
  Enter("carol");
  Start(alice);
  Die(alice);
  Shoot(bob, "survival-solo-standings.png");
  EXPECT_EQ(bob.Text("Panel/EndPlayersText"), "alice:  1, bob:  0, carol:  0");
  UntilTheEnd();
  Shoot(bob, "survival-end-joint.png");
  EXPECT_EQ(bob.Text("EndWindow/Background/Title"), "공동 2등");
  EXPECT_EQ(bob.Text("EndWindow/Background/Reward"), "62");
}

TEST_F(SurvivalScreensTest, TeamStandingsWinAndDraw) {
  Client& alice = Enter("alice", TEAM, true, PlayerHelper::RED_TEAM);
  Client& bob = Enter("bob", {}, true, PlayerHelper::BLUE_TEAM);
  Start(alice);
  Die(alice, 2);
  Die(bob);
  Shoot(bob, "survival-team-standings.png");
  EXPECT_EQ(bob.Text("Panel/EndPlayersText"), "레드팀: 2, 블루팀 1");
  UntilTheEnd();
  Shoot(bob, "survival-end-win.png");
  EXPECT_EQ(bob.Text("EndWindow/Background/Title"), "승 리");
}

TEST_F(SurvivalScreensTest, TeamDraw) {
  Client& alice = Enter("alice", TEAM, true, PlayerHelper::RED_TEAM);
  Enter("bob", {}, true, PlayerHelper::BLUE_TEAM);
  Start(alice);
  UntilTheEnd();
  Shoot(alice, "survival-end-draw.png");
  EXPECT_EQ(alice.Text("EndWindow/Background/Title"), "무승부");
  EXPECT_EQ(alice.Text("EndWindow/Background/Reward"), "50");
}

}  // namespace
}  // namespace game::testing
