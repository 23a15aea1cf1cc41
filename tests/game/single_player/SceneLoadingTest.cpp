/*
 * Checks when the loading overlay is up: while one scene gives way to the next, and while the
 * backend is busy. The first test leaves the story, training and tutorial scenes by their
 * managers' own methods and follows the change frame by frame. The second draws a story stage
 * offscreen and compares the pixels in the middle of the screen before, during and after the busy
 * flag is set.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string_view>
#include <vector>

#include "engine/core/Application.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Renderer.h"
#include "game/core/LoadingOverlay.h"
#include "game/single_player/TrainingContent.h"
#include "game/single_player/TrainingManager.h"
#include "tests/game/single_player/OffscreenFixture.h"
#include "tests/game/single_player/TutorialFixture.h"

namespace game::testing {
namespace {

// Looked up on every call, so no reference is held across a change of scene.
LoadingOverlay& Overlay() { return *Managers::Instance()->Loading; }

// Gives null when the object or the component is not there. The cases below use the result
// directly, so their scene must have started before they leave it.
template <class Manager>
Manager* Running(engine::Engine& engine, std::string_view object) {
  engine::GameObject* found = engine.Find(object);
  return found != nullptr ? found->GetComponent<Manager>() : nullptr;
}

// The story, training and tutorial scenes in one engine, without a backend.
class SinglePlayerLeavingTest : public TutorialTest {
 protected:
  void SetUp() override {
    TutorialTest::SetUp();
    InstallTraining(E());
  }
};

TEST_F(SinglePlayerLeavingTest, EveryWayOutShowsTheOverlayUntilTheNextSceneHasStarted) {
  struct Case {
    const char* what;
    std::string_view from;
    // Takes the engine and finds the manager only when called, since each case loads its scene
    // anew.
    std::function<void(engine::Engine&)> leave;
    std::string_view to;
    std::string_view toManager;  // the object whose manager has started once the new scene runs
  };
  const Case cases[] = {
      {"story, home", SceneNames::STORY_GAME,
       [](engine::Engine& e) { Running<StoryGameManager>(e, "StoryGameManager")->GoHome(); }, SceneNames::MAIN,
       "Managers"},
      {"story, to training", SceneNames::STORY_GAME,
       [](engine::Engine& e) { Running<StoryGameManager>(e, "StoryGameManager")->GoTraining(); }, SceneNames::TRAINING,
       "TrainingManager"},
      {"training, to the story", SceneNames::TRAINING,
       [](engine::Engine& e) { Running<TrainingManager>(e, "TrainingManager")->GoStoryScene(); },
       SceneNames::STORY_GAME, "StoryGameManager"},
      {"tutorial, again", SceneNames::TUTORIAL,
       [](engine::Engine& e) { Running<TutorialManager>(e, "TutorialManager")->Restart(); }, SceneNames::TUTORIAL,
       "TutorialManager"},
      {"tutorial, home", SceneNames::TUTORIAL,
       [](engine::Engine& e) { Running<TutorialManager>(e, "TutorialManager")->GoHome(); }, SceneNames::MAIN,
       "Managers"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StorySelection::SelectStage(1);
    ASSERT_TRUE(E().LoadScene(c.from));
    Step(2);
    ASSERT_EQ(E().ActiveSceneName(), c.from);
    // The id is kept and not just the name: restarting the tutorial leads to a scene of the same
    // name, and only the id shows that it was really loaded again.
    const engine::SceneId left = E().ActiveScene();
    EXPECT_FALSE(Overlay().Shown());

    c.leave(E());
    EXPECT_TRUE(Overlay().Shown()) << "shown at once, so the frame being made carries it";
    // Leaving only asks for the change; the old scene stays active until the frame ends. The
    // overlay then covers two steps: the first swaps the scenes, the second lets the new one start
    // and takes the overlay away.
    EXPECT_EQ(E().ActiveScene(), left);
    Step(1);
    EXPECT_NE(E().ActiveScene(), left) << "the scene changes at the end of that frame";
    EXPECT_EQ(E().ActiveSceneName(), c.to);
    EXPECT_TRUE(Overlay().Shown());
    Step(1);
    EXPECT_FALSE(Overlay().Shown()) << "gone once the new scene has started";
    EXPECT_NE(E().Find(c.toManager), nullptr);
  }
  EXPECT_EQ(UnexpectedErrors(), std::vector<std::string>{});
}

// A story stage drawn offscreen at half the phone's size, with a signed-up player.
class StoryBusyTest : public Offscreen<StoryBackendTest> {
 protected:
  static constexpr int CIRCLE = 110;  // pixels: the circle's 220 canvas units at half size

  // The pixels of the square in the middle of the screen where the circle goes.
  std::vector<engine::Rgba8> Middle() const {
    std::vector<engine::Rgba8> pixels;
    // On the 720 x 1480 picture this covers x 305 to 414 and y 685 to 794, 12100 pixels in all.
    for (int y = (HEIGHT - CIRCLE) / 2; y < (HEIGHT + CIRCLE) / 2; ++y) {
      for (int x = (WIDTH - CIRCLE) / 2; x < (WIDTH + CIRCLE) / 2; ++x) pixels.push_back(renderer.PixelAt(x, y));
    }
    return pixels;
  }
  // Both pictures must have the same size, as the first one's length drives the loop. Alpha is not
  // compared.
  static int Differing(const std::vector<engine::Rgba8>& a, const std::vector<engine::Rgba8>& b) {
    int count = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
      count += a[i].r != b[i].r || a[i].g != b[i].g || a[i].b != b[i].b ? 1 : 0;
    }
    return count;
  }
};

TEST_F(StoryBusyTest, TheBackendBusyFlagShowsTheOverlayOverTheStage) {
  SignUp("busybody");
  StoryGameManager* m = Enter(1);
  ASSERT_NE(m, nullptr);
  Step(2);
  ASSERT_FALSE(Account().IsLoading());
  EXPECT_FALSE(Overlay().Shown());
  const std::vector<engine::Rgba8> idle = Middle();

  Account().SetIsLoading(true);
  Step(1);
  EXPECT_TRUE(Overlay().Shown());
  // More than a tenth of the square, 1210 pixels, has to change, so a few stray pixels do not pass
  // for the circle.
  EXPECT_GT(Differing(idle, Middle()), CIRCLE * CIRCLE / 10) << "the circle is drawn over the start window";

  Account().SetIsLoading(false);
  Step(1);
  EXPECT_FALSE(Overlay().Shown());
  // Asks for exactly the idle picture again, which relies on nothing else moving in that square
  // while the start window is up.
  EXPECT_EQ(Differing(idle, Middle()), 0);
}

}  // namespace
}  // namespace game::testing
