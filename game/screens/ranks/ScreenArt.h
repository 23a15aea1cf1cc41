#pragma once

#include <memory>
#include <string_view>

namespace engine {
class Engine;
struct Sprite;
}  // namespace engine

namespace game::screens {

// The sprite at `spritePath` ("Sheet" or "Sheet#Name") when its art exists, else null. Art
// that is not drawn yet is expected, so a missing picture writes no error line; the caller
// shows a solid colour instead.
std::shared_ptr<engine::Sprite> FindArt(engine::Engine& engine, std::string_view spritePath);

}  // namespace game::screens
