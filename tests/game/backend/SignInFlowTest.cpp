/*
 * Runs a BackendManager against a backend server whose store the tests can read and edit directly,
 * covering sign-up, returning sign-in, version gating, device checks and logout. Manager calls
 * answer later, so a test starts one and then steps frames with StepUntil until a callback, an
 * event or a toast shows the result. Events, toasts and the store outlive a manager, and dir /
 * "identity.json" carries the device's identity from one manager to the next. That is why
 * restarting the game is written as replacing the manager on the same file.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/settings/SettingsStore.h"
#include "game/backend/BackendMessages.h"
#include "game/core/SettingManager.h"
#include "tests/game/backend/BackendManagerFixture.h"

namespace game::testing {
namespace {

namespace msg = backend_messages;

using SignInFlowTest = BackendManagerTest;

// Sign-up has two stages. Startup alone gives the device an account id and raises NEW_USER while
// IsLogin stays false; only CreateUser with a nickname completes the login.
TEST_F(SignInFlowTest, ANewDeviceSignsUpThroughTheNewUserWindow) {
  EXPECT_TRUE(manager->NoAd()) << "signed out, nothing loaded";
  EXPECT_EQ(manager->Rank(), 0);
  manager->Startup();
  EXPECT_EQ(manager->status(), ManagerStatus::Started) << "without waiting for the sign-in";
  EXPECT_TRUE(manager->IsLoading()) << "while the sign-in service answers";
  ASSERT_TRUE(StepUntil([&] { return CountOf(GameEvent::NEW_USER) == 1; }));
  EXPECT_FALSE(manager->IsLoading());
  EXPECT_FALSE(manager->IsLogin());
  EXPECT_EQ(manager->Id().size(), 16u);
  EXPECT_FALSE(Toasted(Localized(msg::BETA_VERSION))) << "the versions are equal";

  bool created = false;
  manager->CreateUser("닌자왕", [&] { created = true; });
  // The created callback is not enough to wait for, because the checks below also read the
  // inventory and the rank. Rank is 0 until statistics load, and an account without a rating then
  // reads 1000, so nonzero means loaded.
  ASSERT_TRUE(StepUntil([&] { return created && manager->UserInventory() && manager->Rank() != 0; }));
  EXPECT_TRUE(Toasted(Localized(msg::ACCOUNT_CREATED)));
  EXPECT_EQ(manager->UserName(), "닌자왕");
  EXPECT_TRUE(manager->IsLogin());
  EXPECT_FALSE(manager->NoAd());
  EXPECT_EQ(manager->Rank(), 1000) << "no rating yet";
  EXPECT_EQ(manager->EXP(), 0);
  EXPECT_EQ(manager->Level(), 1);
  EXPECT_EQ(manager->Characters(), std::vector<std::string>{"Yusung"});
  EXPECT_GT(CountOf(GameEvent::USER_UPDATED), 0u);
  // The device was recorded as the one that signed in last.
  EXPECT_EQ(server->GetStore().UserData(manager->Id(), std::nullopt).count("DeviceId"), 1u);

  // Login while signed in does nothing.
  const std::size_t toasts = platform::Toast::History().size();
  // IsLoading is checked before any frame runs, to show that no request starts. The unchanged
  // toast count after settling shows that nothing was reported later either.
  manager->Login();
  EXPECT_FALSE(manager->IsLoading());
  Settle();
  EXPECT_EQ(platform::Toast::History().size(), toasts);
}

TEST_F(SignInFlowTest, AReturningDeviceSignsInStraightToItsData) {
  SignUp("returner");
  const std::string id = manager->Id();
  manager.reset();
  // The final count of zero NEW_USER events must cover the second start only, so events from the
  // sign-up are dropped first.
  events.clear();
  manager = MakeManager(clientVersion, dir / "identity.json");
  manager->Startup();
  ASSERT_TRUE(StepUntil([&] { return manager->IsLogin() && manager->UserInventory(); }));
  EXPECT_EQ(manager->Id(), id);
  EXPECT_EQ(manager->UserName(), "returner");
  EXPECT_EQ(CountOf(GameEvent::NEW_USER), 0u);
}

// Covers two separate refusals. "taken" collides with the other player's "Taken", so the
// comparison ignores case; the reserved name gets past that check and fails later. Both attempts
// share one created flag, which must stay false through both.
TEST_F(SignInFlowTest, ATakenNicknameKeepsTheNewUserWindowOpen) {
  const auto [other, ticket] = server->NewPlayer("other");
  ASSERT_EQ(server->Post("/v1/profile/display-name", {{"displayName", "Taken"}}, ticket).status, 200);
  manager->Startup();
  ASSERT_TRUE(StepUntil([&] { return CountOf(GameEvent::NEW_USER) == 1; }));
  bool created = false;
  manager->CreateUser("taken", [&] { created = true; });
  ASSERT_TRUE(StepUntil([&] { return Toasted(Localized(msg::NICKNAME_TAKEN)); }));
  // A name the server refuses (reserved) fails at the second step.
  manager->CreateUser("tamrix", [&] { created = true; });
  ASSERT_TRUE(StepUntil([&] { return Toasted(Localized(msg::ACCOUNT_CREATION_FAILED)); }));
  EXPECT_FALSE(created);
  EXPECT_FALSE(manager->IsLogin());
}

// The first manager goes away before CreateUser, leaving an account with no name. Events are not
// cleared in between, so the second window shows up as a count of 2.
TEST_F(SignInFlowTest, AnAccountWhoseNameIsEmptyGetsTheNewUserWindowAgain) {
  manager->Startup();
  ASSERT_TRUE(StepUntil([&] { return CountOf(GameEvent::NEW_USER) == 1; }));
  manager.reset();
  manager = MakeManager(clientVersion, dir / "identity.json");
  manager->Startup();
  ASSERT_TRUE(StepUntil([&] { return CountOf(GameEvent::NEW_USER) == 2; }));
  EXPECT_FALSE(manager->IsLogin());
}

// A client version and the outcomes expected for it. With all three flags false the versions match
// and sign-in simply goes on.
struct VersionCase {
  const char* client;
  bool oldVersion, beta, checkFailed;
};

class VersionGateTest : public BackendManagerTest, public ::testing::WithParamInterface<VersionCase> {};

TEST_P(VersionGateTest, TheTitleVersionDecides) {
  const VersionCase& c = GetParam();
  manager = MakeManager(c.client, dir / "identity.json");
  manager->Startup();
  // Waits for whichever ending comes first, so a wrong outcome fails the comparisons below instead
  // of running into the timeout.
  ASSERT_TRUE(StepUntil([&] {
    return CountOf(GameEvent::OLD_VERSION) > 0 || CountOf(GameEvent::NEW_USER) > 0 ||
           Toasted(Localized(msg::VERSION_CHECK_FAILED));
  }));
  EXPECT_EQ(CountOf(GameEvent::OLD_VERSION) > 0, c.oldVersion);
  EXPECT_EQ(Toasted(Localized(msg::BETA_VERSION)), c.beta);
  EXPECT_EQ(manager->IsBetaVersion(), c.beta);
  EXPECT_EQ(Toasted(Localized(msg::VERSION_CHECK_FAILED)), c.checkFailed);
  // A beta client still reaches the new user window; only an old version or a failed check stops
  // the sign-in. For "0.2" both flags are false, so NEW_USER is expected along with the beta
  // toast.
  EXPECT_EQ(CountOf(GameEvent::NEW_USER) > 0, !c.oldVersion && !c.checkFailed);
}

// The server's title version equals "0.1". So "0.0" is too old, "0.2" is ahead and counts as beta,
// and "one" cannot be read as a version, which fails the check.
INSTANTIATE_TEST_SUITE_P(Versions, VersionGateTest,
                         ::testing::Values(VersionCase{"0.1", false, false, false},
                                           VersionCase{"0.0", true, false, false},
                                           VersionCase{"0.2", false, true, false},
                                           VersionCase{"one", false, false, true}));

TEST_F(SignInFlowTest, ABetaClientRefusesToWriteRecords) {
  manager = MakeManager("0.2", dir / "identity.json");
  SignUp("betatester");
  manager->ReportScore(1, 3.5f);
  // Gives a wrongly sent score time to arrive; without it the empty statistics below would prove
  // nothing.
  Settle();
  EXPECT_EQ(
      std::count(platform::Toast::History().begin(), platform::Toast::History().end(), Localized(msg::BETA_NO_RECORDS)),
      1);
  EXPECT_EQ(manager->Rank(), 1000);
  EXPECT_TRUE(server->GetStore().Statistics(manager->Id(), std::nullopt).empty());
}

TEST_F(SignInFlowTest, ARefusedDeviceFailsThePlatformSignIn) {
  std::string error;
  // Creates the identity file before the manager starts, so the test can register the same device
  // id first with a different secret. The manager's own secret then does not match and the sign-in
  // is refused.
  const auto identity = platform::signin::DeviceIdentity::LoadOrCreate(dir / "identity.json", error);
  ASSERT_EQ(server->Post("/v1/device/code", {{"deviceId", identity->deviceId}, {"deviceSecret", std::string(64, 'e')}})
                .status,
            200);
  manager->Startup();
  ASSERT_TRUE(StepUntil([&] { return Toasted(Localized(msg::PLATFORM_SIGN_IN_FAILED)); }));
  EXPECT_FALSE(manager->IsLoading());
  EXPECT_FALSE(manager->IsLogin());
}

TEST_F(SignInFlowTest, TheCustomIdSignInRemembersTheTesterId) {
  bool done = false;
  manager->PCLogin("qa-7", [&] { done = true; });
  ASSERT_TRUE(StepUntil([&] { return Toasted("no account has this custom id"); }));
  EXPECT_FALSE(done);

  const std::string id = server->GetStore().CreateCustomIdAccount("qa-7");
  server->GetStore().GrantName(id, "QaSeven");
  manager->PCLogin("qa-7", [&] { done = true; });
  ASSERT_TRUE(StepUntil([&] { return done && manager->IsLogin() && manager->UserInventory(); }));
  EXPECT_EQ(manager->UserName(), "QaSeven");
  EXPECT_EQ(harness->GetEngine().Settings().GetString(SettingManager::TESTER_ID_KEY), "qa-7");
  // A second store opened on the same file shows that the id reached the disk and not just the
  // engine's settings in memory.
  engine::SettingsStore reread(dir / "settings.json");
  EXPECT_EQ(reread.GetString(SettingManager::TESTER_ID_KEY), "qa-7");
}

TEST_F(SignInFlowTest, TheDeviceCheckSignsOutAnAccountUsedElsewhere) {
  SignUp("onedevice");
  // Empty means not answered yet, which a plain bool could not tell apart from a refusal.
  std::optional<bool> answer;
  manager->CheckDeviceId([&](bool ok) { answer = ok; });
  ASSERT_TRUE(StepUntil([&] { return answer.has_value(); }));
  EXPECT_TRUE(*answer);

  // Another device signs in to the account and records itself.
  server->GetStore().UpdateUserData(manager->Id(), {{"DeviceId", std::string("another-device")}});
  // Without this the next wait would end at once on the first check's answer.
  answer.reset();
  manager->CheckDeviceId([&](bool ok) { answer = ok; });
  ASSERT_TRUE(StepUntil([&] { return answer.has_value(); }));
  EXPECT_FALSE(*answer);
  EXPECT_TRUE(Toasted(Localized(msg::OTHER_DEVICE)));
  EXPECT_TRUE(Toasted(Localized(msg::SIGNED_OUT)));
  EXPECT_FALSE(manager->IsLogin());
}

TEST_F(SignInFlowTest, AnAccountWithoutADeviceIsSignedOutByTheCheck) {
  SignUp("nodevice");
  // Leaves the account with no recorded device, which the check treats like a different one: it
  // answers false and signs out.
  server->GetStore().UpdateUserData(manager->Id(), {{"DeviceId", std::nullopt}});
  std::optional<bool> answer;
  manager->CheckDeviceId([&](bool ok) { answer = ok; });
  ASSERT_TRUE(StepUntil([&] { return answer.has_value(); }));
  EXPECT_FALSE(*answer);
  EXPECT_FALSE(manager->IsLogin());
}

TEST_F(SignInFlowTest, LogoutClearsTheCacheButKeepsTheRating) {
  std::vector<std::string> room;
  BackendManager::SetRoomConnector({[&](const std::string&, const std::string& name, const std::string& version) {
                                      room.push_back("connect " + name + " " + version);
                                    },
                                    [&] { room.push_back("disconnect"); }});
  SignUp("leaver");
  manager->ConnectToRoomServer();
  ASSERT_TRUE(StepUntil([&] { return !room.empty(); }));
  // 1040 differs from both the unloaded 0 and the unrated 1000, so finding it after logout proves
  // that the loaded rating was kept.
  server->GetStore().UpdateStatistics(manager->Id(), {{"rank", 1040}});
  bool loaded = false;
  manager->GetStatistics([&] { loaded = true; }, {});
  ASSERT_TRUE(StepUntil([&] { return loaded; }));
  // The event list is compared whole below, so it may hold only what Logout raises.
  events.clear();
  // No frame is stepped before the checks that follow, so the local state must be cleared within
  // the call itself. The id survives along with the rating.
  manager->Logout();
  EXPECT_FALSE(manager->IsLogin());
  EXPECT_TRUE(manager->NoAd());
  EXPECT_EQ(manager->Gold(), 0);
  EXPECT_EQ(manager->EXP(), 0);
  EXPECT_EQ(manager->Rank(), 1040);
  EXPECT_FALSE(manager->Id().empty());
  EXPECT_FALSE(manager->UserDic());
  EXPECT_EQ(manager->Stage(), 0);
  EXPECT_EQ(manager->Characters(), std::vector<std::string>{"Yusung"});
  EXPECT_TRUE(Toasted(Localized(msg::SIGNED_OUT)));
  EXPECT_EQ(events, (std::vector<std::string>{std::string(GameEvent::USER_UPDATED),
                                              std::string(GameEvent::WORLD_BEST_LOADED)}));
  EXPECT_EQ(room, (std::vector<std::string>{"connect leaver 0.1", "disconnect"}));
  // The session is gone on the server too: a call now fails.
  bool failed = false;
  manager->GetStatistics({}, [&] { failed = true; });
  ASSERT_TRUE(StepUntil([&] { return failed; }));
}

TEST_F(SignInFlowTest, StageProgressIsKeptLocallyAndOnTheServer) {
  SignUp("climber");
  EXPECT_EQ(manager->Stage(), 0);
  manager->IncrementStage(1);
  manager->IncrementStage(2);
  // Read without stepping a frame: the local value changes at once, while the server's copy,
  // stored as text, follows later.
  EXPECT_EQ(manager->Stage(), 2);
  ASSERT_TRUE(StepUntil([&] { return server->GetStore().UserData(manager->Id(), std::nullopt)["Stage"] == "2"; }));
  EXPECT_FALSE(manager->IsTester());
  server->GetStore().UpdateUserData(manager->Id(), {{"IsTester", std::string("True")}}, true);
  manager.reset();
  manager = MakeManager(clientVersion, dir / "identity.json");
  manager->Startup();
  // The tester flag was changed in the store behind the first manager's back, so the new manager
  // has to load the user data before it can report it.
  ASSERT_TRUE(StepUntil([&] { return manager->UserDic().has_value(); }));
  EXPECT_TRUE(manager->IsTester());
  EXPECT_EQ(manager->Stage(), 2);
}

}  // namespace
}  // namespace game::testing
