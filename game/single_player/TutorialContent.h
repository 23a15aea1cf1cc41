#pragma once

#include <string>
#include <string_view>

namespace engine {
class Engine;
}

namespace game {

// The tutorial map the scene plays (assets/Tutorial/Tutorial.tmj).
inline constexpr std::string_view TUTORIAL_MAP = "Tutorial/Tutorial";

// Registers the scene "TutorialScene", built around the map at resource path `map`.
void InstallTutorial(engine::Engine& engine, std::string map = std::string(TUTORIAL_MAP));

}  // namespace game
