// The waiting room as a player sees it; saved into $NINJA_SCREEN_SHOTS when it names a folder.
#include <cstdlib>
#include <filesystem>

#include "engine/core/Application.h"
#include "engine/core/Camera.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Renderer.h"
#include "tests/game/waiting_room/WaitingRoomFixture.h"
#include "tests/support/Screenshots.h"

namespace game::testing {
namespace {

class WaitingRoomScreensTest : public WaitingRoomTest {
 protected:
  // Draws `client`'s next frames and saves the last one as `name`; returns the renderer for
  // pixel checks.
  engine::Renderer& Shoot(Client& client, const char* name) {
    renderer_ = std::make_unique<engine::Renderer>(engine::Screen::DEFAULT_WIDTH, engine::Screen::DEFAULT_HEIGHT);
    drawn_ = &client.E();
    // The main camera is the one enabled last, whichever client's it is: make it this one's.
    auto* camera = client.E().Find("Main Camera")->GetComponent<engine::Camera>();
    camera->SetEnabled(false);
    camera->SetEnabled(true);
    client.E().OwnedModule<engine::RenderModule>().SetTarget(renderer_.get());
    room.Step(3);
    test_support::SaveScreenshot(*renderer_, name);
    return *renderer_;
  }
  void TearDown() override {
    if (drawn_ != nullptr) drawn_->OwnedModule<engine::RenderModule>().SetTarget(nullptr);
  }

 private:
  std::unique_ptr<engine::Renderer> renderer_;
  engine::Engine* drawn_ = nullptr;
};

TEST_F(WaitingRoomScreensTest, TeamRoom) {
  Client& alice = Enter("alice", {.capacity = 4, .team = true, .map = 3});
  Client& bob = Enter("bob");
  Enter("carol");
  GetReady(bob);
  room.StepSeconds(1.0f);
  Shoot(bob, "waiting-room-team.png");
  EXPECT_EQ(EntryText(bob, "alice", "Team"), "B");
  EXPECT_EQ(EntryText(bob, "bob", "Team"), "A");
  EXPECT_EQ(EntryText(bob, "bob", "State"), "준 비");
  (void)alice;
}

TEST_F(WaitingRoomScreensTest, SoloRoomWithFourPlayersAndASpectator) {
  Client& alice = Enter("alice", {.capacity = 4});
  Client& bob = Enter("bob");
  Enter("carol");
  Enter("dave");
  Client& erin = Enter("erin");
  GetReady(bob);
  ASSERT_FALSE(PlayerHelper::IsPlayer(erin.Self()));
  room.StepSeconds(1.0f);
  Shoot(alice, "waiting-room-solo.png");
  EXPECT_FALSE(InPlayersList(alice, "erin"));
}

TEST_F(WaitingRoomScreensTest, UserWindow) {
  Client& alice = Enter("alice");
  Enter("bob");
  Touch(alice, "bob");
  room.StepSeconds(0.5f);
  Shoot(alice, "user-window.png");
  EXPECT_TRUE(alice.E().Find("RoomCanvas/UserWindow", true)->ActiveSelf());
}

}  // namespace
}  // namespace game::testing
