// Sign-in when the backend is down, comes up late or answers nonsense, and when the device
// identity file is damaged: real servers and sockets on loopback, a real identity file.
#include <arpa/inet.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>

#include "engine/base/Log.h"
#include "game/backend/BackendMessages.h"
#include "services/backend/BackendServer.h"
#include "tests/game/backend/BackendManagerFixture.h"
#include "tests/platform/backend/ScriptedServer.h"

namespace game::testing {
namespace {

namespace msg = backend_messages;
using platform::backend::testing::ScriptedServer;

// A loopback port nobody listens on: bound, noted and closed.
int FreePort() {
  const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  ::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
  ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
  ::close(probe);
  return ntohs(address.sin_port);
}

class SignInTroubleTest : public BackendManagerTest {
 protected:
  void TearDown() override {
    manager.reset();
    late.reset();
    BackendManagerTest::TearDown();
  }

  std::unique_ptr<BackendManager> ManagerAt(const std::string& url, float retryDelaySeconds = 2.0f) {
    return std::make_unique<BackendManager>(BackendManager::Options{.serverUrl = url,
                                                                    .clientVersion = clientVersion,
                                                                    .identityFile = dir / "identity.json",
                                                                    .retryDelaySeconds = retryDelaySeconds});
  }
  // The fixture's store served on `port`: the backend coming up late.
  void BringUp(int port) {
    services::backend::BackendServer::Options options;
    options.address = "127.0.0.1";
    options.port = port;
    late = std::make_unique<services::backend::BackendServer>(server->GetStore(), options);
    std::string error;
    ASSERT_TRUE(late->Start(error)) << error;
  }
  // Steps with at least `frameMs` of wall time per frame, so the HTTP worker gets far in few
  // frames, until `done` holds; false after 10 s.
  bool StepSlowlyUntil(const std::function<bool()>& done, int frameMs = 20) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      harness->Step(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(frameMs));
    }
    return true;
  }

  std::unique_ptr<services::backend::BackendServer> late;
  // Sign-in attempts that found no server: the backend client logs each failed code request.
  std::size_t failedAttempts = 0;
  engine::ScopedLogSink sink{[this](const engine::LogRecord& record) {
    if (record.text.find("/v1/device/code") != std::string::npos) {
      ++failedAttempts;
    }
  }};
};

TEST_F(SignInTroubleTest, ABackendDownIsToldOnceThenRetriedQuietlyUntilItComesUp) {
  const int port = FreePort();
  manager = ManagerAt("http://127.0.0.1:" + std::to_string(port), 0.5f);
  manager->Startup();
  ASSERT_TRUE(StepUntil([&] { return Toasted(Localized(msg::CONNECTION_POOR)); }));
  EXPECT_FALSE(manager->IsLoading());
  bool busySeen = false;
  ASSERT_TRUE(StepUntil([&] {
    busySeen = busySeen || manager->IsLoading();
    return failedAttempts >= 3;
  })) << "no retries";
  EXPECT_FALSE(busySeen) << "nothing is held busy between or during the quiet retries";
  EXPECT_EQ(ToastCount(Localized(msg::CONNECTION_POOR)), 1u);
  EXPECT_FALSE(Toasted(Localized(msg::PLATFORM_SIGN_IN_FAILED)));

  BringUp(port);
  ASSERT_TRUE(StepUntil([&] { return CountOf(GameEvent::NEW_USER) == 1; })) << "signed in without a restart";
  EXPECT_EQ(ToastCount(Localized(msg::CONNECTION_POOR)), 1u);
  bool created = false;
  manager->CreateUser("lateriser", [&] { created = true; });
  ASSERT_TRUE(StepUntil([&] { return created && manager->IsLogin(); }));
  const std::size_t attempts = failedAttempts;
  Settle(120);
  EXPECT_EQ(failedAttempts, attempts) << "no retries once signed in";
}

TEST_F(SignInTroubleTest, TheSignInButtonRetriesAtOnce) {
  const int port = FreePort();
  // The quiet retry would come long after this test.
  manager = ManagerAt("http://127.0.0.1:" + std::to_string(port), 600.0f);
  manager->Startup();
  ASSERT_TRUE(StepUntil([&] { return Toasted(Localized(msg::CONNECTION_POOR)); }));
  // Still down: a retry the player asks for is answered, again.
  manager->Login();
  EXPECT_TRUE(manager->IsLoading());
  ASSERT_TRUE(StepUntil([&] { return ToastCount(Localized(msg::CONNECTION_POOR)) == 2; }));
  EXPECT_FALSE(manager->IsLoading());

  BringUp(port);
  manager->Login();  // what the main screen's sign-in button calls
  ASSERT_TRUE(StepSlowlyUntil([&] { return CountOf(GameEvent::NEW_USER) == 1; }));
}

TEST_F(SignInTroubleTest, AMalformedAnswerToTheSignInIsToldLikeAnUnreachableServer) {
  const char* answers[] = {
      R"({"error":{"kind":5,"message":"no"}})",
      R"({"error":{"kind":"not_allowed","message":{"text":"no"}}})",
      "<html>gateway</html>",
  };
  for (const char* body : answers) {
    SCOPED_TRACE(body);
    platform::Toast::ClearHistory();
    failedAttempts = 0;
    ScriptedServer broken(ScriptedServer::Http(500, body));
    manager = ManagerAt(broken.Url());
    manager->Startup();
    ASSERT_TRUE(StepUntil([&] { return Toasted(Localized(msg::CONNECTION_POOR)); }));
    EXPECT_EQ(failedAttempts, 1u) << "one log line";
    EXPECT_FALSE(manager->IsLoading());
    EXPECT_FALSE(manager->IsLogin());
    manager.reset();
  }
}

TEST_F(SignInTroubleTest, AWronglyTypedIdentityFileIsReplacedAndThePlayerTold) {
  {
    std::ofstream file(dir / "identity.json");
    file << R"({"schemaVersion":1,"deviceId":5})";
  }
  manager->Startup();
  EXPECT_EQ(manager->status(), ManagerStatus::Started);
  ASSERT_TRUE(StepUntil([&] { return CountOf(GameEvent::NEW_USER) == 1; })) << "the sign-in goes on";
  EXPECT_TRUE(Toasted(Localized(msg::DEVICE_IDENTITY_LOST)));
  EXPECT_TRUE(std::filesystem::exists(dir / "identity.json.damaged"));
  EXPECT_FALSE(Toasted(Localized(msg::PLATFORM_SIGN_IN_FAILED)));

  // The next start reads the new identity and tells nothing.
  platform::Toast::ClearHistory();
  manager = MakeManager(clientVersion, dir / "identity.json");
  manager->Startup();
  ASSERT_TRUE(StepUntil([&] { return CountOf(GameEvent::NEW_USER) == 2; }));
  EXPECT_FALSE(Toasted(Localized(msg::DEVICE_IDENTITY_LOST)));
}

}  // namespace
}  // namespace game::testing
