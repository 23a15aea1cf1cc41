#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Application.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/game/single_player/OffscreenFixture.h"
#include "tests/game/single_player/TrainingFixture.h"

namespace game::testing {
namespace {

// The training scene drawn offscreen at half the phone's size. The test stage draws nothing
// of its own, so the floor, the spikes and the finish get plain rectangles first. The
// pictures are saved into $NINJA_TRAINING_SHOTS when it names a folder.
class TrainingScreensTest : public Offscreen<TrainingTest> {
 protected:
  void DrawStage() {
    struct Piece {
      const char* name;
      engine::Vec2 size;
      engine::Color color;
    };
    for (const Piece& piece : {Piece{"Floor", {30.0f, 1.0f}, engine::Color::FromBytes(59, 74, 63)},
                               Piece{"Spikes", {1.0f, 1.0f}, engine::Color::FromBytes(200, 60, 60)},
                               Piece{"Finish", {2.0f, 2.0f}, engine::Color::FromBytes(240, 200, 80, 120)}}) {
      engine::GameObject* object = FindNamed(piece.name);
      ASSERT_NE(object, nullptr) << piece.name;
      auto* drawn = object->AddComponent<engine::SpriteRenderer>();
      drawn->size = piece.size;
      drawn->color = piece.color;
      drawn->sortingOrder = -2;
    }
  }

  void Save(const char* name) { SaveInto("NINJA_TRAINING_SHOTS", name); }
  // The pixel at the screen point `at` (origin bottom-left, as touches are).
  engine::Rgba8 At(engine::Vec2 at) const {
    return renderer.PixelAt(static_cast<int>(at.x), HEIGHT - 1 - static_cast<int>(at.y));
  }
  static bool Near(engine::Rgba8 p, int r, int g, int b) {
    return std::abs(p.r - r) < 12 && std::abs(p.g - g) < 12 && std::abs(p.b - b) < 12;
  }
};

TEST_F(TrainingScreensTest, ToolsRespawnPointAndPauseWindow) {
  TrainingManager* m = EnterTraining(1);
  ASSERT_NE(m, nullptr);
  DrawStage();
  Click("InvincibleButton");
  Click("RespawnButton");
  Step(2);
  Save("training-tools.png");
  // A tool button's background away from its label, and the message box's panel.
  EXPECT_TRUE(Near(At(ScreenOf("TeleportButton") + engine::Vec2{-120.0f, 30.0f}), 40, 60, 100)) << "tool button";
  EXPECT_TRUE(Near(At(ScreenOf("MessageHolder") + engine::Vec2{-300.0f, 0.0f}), 24, 30, 48)) << "message box";

  const engine::Vec2 point{4.2f, 6.0f};  // in the view, clear of the controls
  Tap(ScreenAt(point));
  Step(10);
  Save("training-respawn-point.png");
  EXPECT_FALSE(m->MessageHolder->ActiveSelf());
  const engine::Rgba8 marker = At(ScreenAt(point));
  EXPECT_GT(marker.g, marker.r + 30) << "the green respawn marker stands where the map was touched";

  Click("PauseButton");
  Step(1);
  Save("training-pause.png");
  EXPECT_TRUE(Near(At(ScreenOf("PauseWindow") + engine::Vec2{-250.0f, 100.0f}), 24, 30, 48)) << "pause panel";
}

}  // namespace
}  // namespace game::testing
