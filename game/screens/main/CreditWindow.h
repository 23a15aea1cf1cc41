#pragma once

namespace engine {
class GameObject;
}

namespace game {

// The credits: who made the game and what it is made with (the font and its licence, the
// libraries), in a scroll view. Builds the window, inactive, over `canvas`.
engine::GameObject* BuildCreditWindow(engine::GameObject& canvas);

}  // namespace game
