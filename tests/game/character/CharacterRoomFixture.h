#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/UISystem.h"
#include "tests/support/room/ClientRoom.h"

namespace game::testing {

// Game clients of the character tests in one room of the shared in-memory room.
class CharacterRoomTest : public ::testing::Test {
 protected:
  // What a client is built with: the content `install` registers, `scene` loaded, and the UI
  // module made before anything arrives over the network (a ninja's name tag needs it, and a
  // module added while the engine walks its modules at the start of a frame, where network
  // objects arrive, would invalidate that walk).
  static test_support::ClientOptions Game(void (*install)(engine::Engine&), std::string scene) {
    test_support::ClientOptions options;
    options.install = [install](engine::Engine& engine) {
      install(engine);
      engine::UISystem::Of(engine);
    };
    options.scene = std::move(scene);
    return options;
  }

  test_support::ClientRoom room;
};

}  // namespace game::testing
