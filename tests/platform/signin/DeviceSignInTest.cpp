/*
 * Checks how a device identity is made, kept private and replaced on disk, and how it is traded
 * for a one-time code that logs in to the backend. The identity tests call LoadOrCreate directly
 * on a file in a scratch folder. The sign-in tests run a BackendTestServer and a BackendClient
 * whose post hook feeds a PostedQueue, so a test stores each answer in an optional and pumps the
 * queue with RunUntil until it is there. Configure, Initialize and Activate come before the
 * Authenticate call that is expected to reach the backend.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "engine/base/Log.h"
#include "platform/signin/DeviceSignIn.h"
#include "tests/platform/backend/PostedQueue.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/backend/BackendTestServer.h"

namespace platform::signin::testing {
namespace {

using backend::testing::PostedQueue;
using services::backend::testing::BackendTestServer;
using services::backend::testing::Storage;

class DeviceSignInTest : public ::testing::Test {
 protected:
  // Sets only the path; the tests write the file themselves or leave that to LoadOrCreate.
  void SetUp() override { file = dir / "device-identity.json"; }

  // Masks off the file type so that only the permission bits remain, to compare with a value such
  // as 0600. If stat fails, the zeroed struct gives 0 and such a comparison fails.
  static unsigned Mode(const std::filesystem::path& path) {
    struct stat info {};
    ::stat(path.c_str(), &info);
    return info.st_mode & 0777;
  }

  // Must stay above dir: members are initialised in declaration order, and dir reads
  // scratch_.Path().
  test_support::ScratchFolder scratch_{"signin"};
  const std::filesystem::path dir = scratch_.Path();
  std::filesystem::path file;
};

TEST_F(DeviceSignInTest, TheIdentityIsMadeOnceKeptPrivateAndReused) {
  std::string error;
  const auto first = DeviceIdentity::LoadOrCreate(file, error);
  ASSERT_TRUE(first) << error;
  EXPECT_EQ(first->deviceId.size(), 32u);
  EXPECT_EQ(first->secret.size(), 64u);
  EXPECT_EQ(Mode(file), 0600u);
  const auto second = DeviceIdentity::LoadOrCreate(file, error);
  ASSERT_TRUE(second);
  EXPECT_EQ(second->deviceId, first->deviceId);
  EXPECT_EQ(second->secret, first->secret);

  ::chmod(file.c_str(), 0644);
  // Loading a file whose mode was loosened to 0644 keeps its secret and narrows the mode back to
  // 0600.
  const auto tightened = DeviceIdentity::LoadOrCreate(file, error);
  EXPECT_EQ(tightened->secret, first->secret);
  EXPECT_EQ(Mode(file), 0600u);
}

TEST_F(DeviceSignInTest, ADamagedIdentityIsKeptAsideAndReplaced) {
  // The closing brace is missing, so this is not valid JSON. The temporary stream closes at the
  // end of the statement, which puts the text on disk before the load.
  std::ofstream(file) << "{\"deviceId\": \"xyz\"";
  std::string error;
  const auto identity = DeviceIdentity::LoadOrCreate(file, error);
  ASSERT_TRUE(identity) << error;
  EXPECT_TRUE(std::filesystem::exists(dir / "device-identity.json.damaged"));
  EXPECT_EQ(Mode(file), 0600u);
  // A folder that cannot hold the file is reported, not crashed on.
  EXPECT_FALSE(DeviceIdentity::LoadOrCreate("/proc/no-such/identity.json", error));
  EXPECT_FALSE(error.empty());
}

TEST_F(DeviceSignInTest, AWronglyTypedIdentityIsKeptAsideAndReplaced) {
  // Both have the length of a real id and secret, so the cases below that use them are wrong by
  // type and not by length.
  const std::string id(32, 'a'), secret(64, 'b');
  // Three objects with missing or wrongly typed fields, then an array, a bare string and an empty
  // file, which is not JSON at all.
  const std::string files[] = {
      R"({"schemaVersion":1,"deviceId":5})",
      R"({"format":1,"deviceId":")" + id + R"(","secret":null})",
      R"({"format":1,"deviceId":[")" + id + R"("],"secret":")" + secret + R"("})",
      R"(["deviceId","secret"])",
      R"("device")",
      "",
  };
  for (const std::string& text : files) {
    SCOPED_TRACE(text);
    // From the second pass on, this overwrites the good identity that the pass before left in the
    // file.
    std::ofstream(file, std::ios::trunc) << text;
    ::chmod(file.c_str(), 0600);
    std::vector<std::string> errors;
    // Only errors are collected, so lines of other levels do not disturb the count of one below.
    // The sink is declared after the vector and so is removed before the vector is destroyed.
    engine::ScopedLogSink sink([&](const engine::LogRecord& record) {
      if (record.level == engine::LogLevel::Error) errors.push_back(record.text);
    });
    std::string error;
    const auto identity = DeviceIdentity::LoadOrCreate(file, error);
    ASSERT_TRUE(identity) << error;
    EXPECT_TRUE(identity->replacedDamaged);
    EXPECT_EQ(identity->deviceId.size(), 32u);
    // The name is the same on each pass, so finding this pass's text also shows that an older
    // damaged copy was replaced.
    std::ifstream damaged(dir / "device-identity.json.damaged");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(damaged), {}), text) << "kept as it was";
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(file.string()), std::string::npos);
    // The new file is good: read again, it is the same identity and nothing is replaced.
    const auto reread = DeviceIdentity::LoadOrCreate(file, error);
    ASSERT_TRUE(reread);
    EXPECT_EQ(reread->secret, identity->secret);
    EXPECT_FALSE(reread->replacedDamaged);
  }
}

TEST_F(DeviceSignInTest, AuthenticatingGivesAOneTimeCodeThatSignsIn) {
  BackendTestServer server(Storage::Sqlite);
  PostedQueue queue;
  // The lambda holds the queue by reference, so the queue is declared first and outlives the
  // client.
  backend::BackendClient client({.baseUrl = server.Url(), .post = [&](auto work) { queue.Post(std::move(work)); }});
  DeviceSignIn signIn(client, file);
  signIn.Configure({.requestServerAuthCode = true, .forceRefresh = false, .scopes = {"profile"}});
  signIn.Initialize();

  std::optional<bool> answer;
  signIn.Authenticate([&](bool ok) { answer = ok; });
  // The queue has not been pumped, so the refusal came from within the call. An empty optional
  // does not equal false, so this also proves that the callback ran.
  EXPECT_EQ(answer, false) << "not active yet";

  signIn.Activate();
  // Without the reset, RunUntil would stop at once on the earlier false.
  answer.reset();
  signIn.Authenticate([&](bool ok) { answer = ok; });
  ASSERT_TRUE(queue.RunUntil([&] { return answer.has_value(); }));
  ASSERT_TRUE(*answer);
  const std::string code = signIn.GetServerAuthCode();
  ASSERT_FALSE(code.empty());

  std::optional<backend::Result<backend::SignInInfo>> login;
  client.LoginWithCode(code, true, [&](const auto& r) { login = r; });
  ASSERT_TRUE(queue.RunUntil([&] { return login.has_value(); }));
  ASSERT_TRUE(login->Ok()) << login->error.message;
  // The identity was made in this test, so its first login has to create the account.
  EXPECT_TRUE(login->value->newlyCreated);

  signIn.SignOut();
  EXPECT_TRUE(signIn.GetServerAuthCode().empty());
}

TEST_F(DeviceSignInTest, AnIdentityTheBackendDoesNotKnowThisWayIsRefused) {
  BackendTestServer server(Storage::Sqlite);
  PostedQueue queue;
  backend::BackendClient client({.baseUrl = server.Url(), .post = [&](auto work) { queue.Post(std::move(work)); }});
  std::string error;
  // Made ahead of the sign-in to learn the device id. DeviceSignIn gets the same file below, so it
  // presents this id with a secret other than the registered one.
  const auto identity = DeviceIdentity::LoadOrCreate(file, error);
  // Another machine registered this device id first, with its own secret.
  ASSERT_EQ(
      server.Post("/v1/device/code", {{"deviceId", identity->deviceId}, {"deviceSecret", std::string(64, 'c')}}).status,
      200);
  DeviceSignIn signIn(client, file);
  signIn.Configure({.requestServerAuthCode = true, .forceRefresh = false, .scopes = {"profile"}});
  signIn.Initialize();
  signIn.Activate();
  std::optional<bool> answer;
  signIn.Authenticate([&](bool ok) { answer = ok; });
  ASSERT_TRUE(queue.RunUntil([&] { return answer.has_value(); }));
  // A refusal still answers the callback, with false, and leaves no code behind.
  EXPECT_FALSE(*answer);
  EXPECT_TRUE(signIn.GetServerAuthCode().empty());
}

}  // namespace
}  // namespace platform::signin::testing
