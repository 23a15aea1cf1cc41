#pragma once

#include <memory>

#include "engine/core/Application.h"
#include "engine/core/Camera.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Renderer.h"
#include "tests/game/matches/online/MatchFixture.h"
#include "tests/support/Screenshots.h"

namespace game::testing {

// The match tests that draw what a client sees; Shoot saves it into $NINJA_SCREEN_SHOTS when
// that names a folder.
class MatchScreensTest : public MatchTest {
 protected:
  // Draws `client`'s next frames and saves the last one as `name`.
  void Shoot(Client& client, const char* name) {
    if (drawn_ != nullptr) drawn_->OwnedModule<engine::RenderModule>().SetTarget(nullptr);
    renderer_ = std::make_unique<engine::Renderer>(engine::Screen::DEFAULT_WIDTH, engine::Screen::DEFAULT_HEIGHT);
    drawn_ = &client.E();
    // The main camera is the one enabled last, whichever client's it is: make it this one's.
    auto* camera = client.E().Find("Main Camera")->GetComponent<engine::Camera>();
    camera->SetEnabled(false);
    camera->SetEnabled(true);
    client.E().OwnedModule<engine::RenderModule>().SetTarget(renderer_.get());
    room.Step(3);
    test_support::SaveScreenshot(*renderer_, name);
  }
  void ShowExit(Client& client) {
    room.Run(client, [&client] { client.M().ShowExitWindow(); });
  }
  void HideExit(Client& client) {
    room.Run(client, [&client] { client.M().HideExitWindow(); });
  }
  void TearDown() override {
    if (drawn_ != nullptr) drawn_->OwnedModule<engine::RenderModule>().SetTarget(nullptr);
  }

 private:
  std::unique_ptr<engine::Renderer> renderer_;
  engine::Engine* drawn_ = nullptr;
};

}  // namespace game::testing
