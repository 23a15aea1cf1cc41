#pragma once

#include <string_view>

namespace engine {
class Renderer;
}

namespace test_support {

// Saves the renderer's last frame as `name` into the folder $NINJA_SCREEN_SHOTS names (the
// screenshots the docs show are taken so); nothing when it names none. A failed save fails the
// test.
void SaveScreenshot(const engine::Renderer& renderer, std::string_view name);

}  // namespace test_support
