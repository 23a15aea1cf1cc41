/*
 * Drives scene changes through Managers::LoadScene and checks what the player would see in every
 * drawn frame. RunOnce makes the request from inside Update, FrameRecorder notes the scene, the
 * overlay and the circle count as each frame is drawn, and StartProbe notes the overlay's state
 * while the new scene starts. Together they show the order of a change: request, one frame with a
 * circle, load, start, overlay gone. The last test takes the other path, where no bootstrap exists
 * and the scene is loaded without an overlay.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIBuilder.h"
#include "game/core/LoadingCircle.h"
#include "game/core/LoadingOverlay.h"
#include "tests/game/core/CoreTestFixture.h"

namespace game::testing {
namespace {

using ::testing::ElementsAre;

// Runs `work` in its first Update, as a button handler would.
class RunOnce : public engine::Component {
 public:
  // Taken out before it is called, so it runs once and later Updates find it empty.
  std::function<void()> work;
  void Update() override {
    if (auto call = std::exchange(work, nullptr)) call();
  }
};

// Notes whether the overlay was still up when the new scene's objects started.
class StartProbe : public engine::Component {
 public:
  // Static so that the test can read it without finding the probe, which the new scene creates. It
  // keeps its value between loads and has to be reset before each one.
  static inline bool overlayShownAtStart = false;
  void Start() override { overlayShownAtStart = Managers::Instance()->Loading->Shown(); }
};

// What one drawn frame showed.
struct Drawn {
  std::string scene;
  bool overlay;         // the bootstrap's circle
  std::size_t circles;  // every circle on screen, the overlay's included
  bool operator==(const Drawn&) const = default;
};
void PrintTo(const Drawn& d, std::ostream* os) {
  *os << '{' << d.scene << ", overlay " << d.overlay << ", circles " << d.circles << '}';
}

// A circle counts only if it and all its parents are active, so one that is built but hidden adds
// nothing.
std::size_t ShownCircles(const engine::Engine& engine) {
  std::size_t count = 0;
  for (engine::GameObject* root : engine.RootObjects()) {
    for (const LoadingCircle* circle : root->GetComponentsInChildren<LoadingCircle>()) {
      count += circle->gameObject().ActiveInHierarchy() ? 1 : 0;
    }
  }
  return count;
}

// Records every frame as it is drawn: the render module calls it in the render phase.
class FrameRecorder : public engine::RenderPass {
 public:
  // Keeps a reference to the engine, so the pass has to be removed before the engine goes.
  explicit FrameRecorder(engine::Engine& engine) : engine_(engine) {}
  void Draw(engine::Renderer&) override {
    // Dereferences the bootstrap without a check: the pass may only be attached while one is
    // running.
    frames.push_back({engine_.ActiveSceneName(), Managers::Instance()->Loading->Shown(), ShownCircles(engine_)});
  }
  std::vector<Drawn> frames;

 private:
  engine::Engine& engine_;
};

// The bootstrap in "MainScene" (no services), three more scenes, and every drawn frame recorded:
// "Quiet" has nothing on screen, "Booting" shows a circle of its own, "Arena" notes its start.
class LoadingOverlayTest : public CoreTest {
 protected:
  // The order matters. The base SetUp chooses the settings file that Boot uses, the factories are
  // emptied before MainScene starts its bootstrap, and the recorder is attached last because its
  // Draw needs that bootstrap.
  void SetUp() override {
    CoreTest::SetUp();
    Managers::SetServiceFactories({});
    Boot();
    E().Scenes().Register("Quiet", [](engine::Engine& e) { e.CreateObject("Requester")->AddComponent<RunOnce>(); });
    E().Scenes().Register("Booting", [](engine::Engine& e) {
      engine::GameObject& canvas = engine::ui::CreateCanvas(e, "BootCanvas", 10)->gameObject();
      LoadingCircle::Build(canvas)->SetActive(true);
      e.CreateObject("Requester")->AddComponent<RunOnce>();
    });
    E().Scenes().Register("Arena", [](engine::Engine& e) { e.CreateObject("Probe")->AddComponent<StartProbe>(); });
    ASSERT_TRUE(E().LoadSceneNow("MainScene"));
    recorder_ = std::make_unique<FrameRecorder>(E());
    render_ = &E().OwnedModule<engine::RenderModule>();
    // Renderer and recorder belong to the fixture and are handed over as plain pointers, so
    // TearDown has to take both back.
    render_->SetTarget(&renderer_);
    render_->AddPass(recorder_.get(), 0);
  }
  void TearDown() override {
    // render_ points into the engine, which CoreTest::TearDown destroys, so the detaching has to
    // come first.
    render_->RemovePass(recorder_.get());
    render_->SetTarget(nullptr);
    // The screen size is process-wide and is not among the things the base fixture puts back.
    engine::Screen::SetSize(engine::Screen::DEFAULT_WIDTH, engine::Screen::DEFAULT_HEIGHT);
    CoreTest::TearDown();
  }

  // Enters `scene` and lets its first frame pass.
  void Enter(const std::string& scene) {
    // Asks the engine directly, so the overlay plays no part in reaching the starting scene. The
    // load happens at the end of the first step; the second step is the new scene's first frame.
    ASSERT_TRUE(E().LoadScene(scene));
    H().Step(2);
    ASSERT_EQ(E().ActiveSceneName(), scene);
  }
  // Asks the scene's requester to load `scene` in the next frame's Update.
  void RequestInNextFrame(std::string scene) {
    engine::GameObject* requester = E().Find("Requester");
    ASSERT_NE(requester, nullptr);
    // The scene name is captured by value because the work runs in a later step, after this
    // function has returned.
    requester->GetComponent<RunOnce>()->work = [scene] { EXPECT_TRUE(Managers::LoadScene(scene)); };
  }
  LoadingOverlay& Overlay() { return *M().Loading; }

  std::vector<Drawn>& Frames() { return recorder_->frames; }

  engine::Renderer renderer_{72, 148};
  engine::RenderModule* render_ = nullptr;
  std::unique_ptr<FrameRecorder> recorder_;
};

TEST_F(LoadingOverlayTest, TheFrameBeforeALoadShowsOneCircleAndTheNewSceneStartsBeforeItGoes) {
  struct Case {
    const char* from;
    bool overlayShows;  // false: the scene's own circle stands for it
  };
  for (const Case& c : {Case{"Quiet", true}, Case{"Booting", false}}) {
    SCOPED_TRACE(c.from);
    Enter(c.from);
    // The Quiet case leaves this true, which would spoil the Booting case.
    StartProbe::overlayShownAtStart = false;
    RequestInNextFrame("Arena");
    // Drops the frames drawn while entering the starting scene.
    Frames().clear();
    H().Step(3);
    // Three steps give three frames. The requesting frame still shows the old scene with exactly
    // one circle, and both Arena frames show none. From Quiet that circle is the overlay; from
    // Booting it is the scene's own, and the overlay stays hidden.
    EXPECT_THAT(Frames(),
                ElementsAre(Drawn{c.from, c.overlayShows, 1}, Drawn{"Arena", false, 0}, Drawn{"Arena", false, 0}));
    // From Quiet the probe sees the overlay in Start, yet the same frame is drawn without it: it
    // goes between the start and the drawing.
    EXPECT_EQ(StartProbe::overlayShownAtStart, c.overlayShows) << "the overlay stays until the new scene has started";
    EXPECT_FALSE(Overlay().LoadPending());
  }
}

TEST_F(LoadingOverlayTest, AnUnknownSceneIsRefusedWithALogLineAndLeavesNothingShownOrPending) {
  Enter("Quiet");
  const std::size_t errorsBefore = ErrorCount();
  EXPECT_FALSE(Managers::LoadScene("Nowhere"));
  EXPECT_EQ(ErrorCount(), errorsBefore + 1);
  EXPECT_THAT(LinesStartingWith("Loading: "), ElementsAre("Loading: there is no scene 'Nowhere' to load"));
  EXPECT_FALSE(Overlay().Shown());
  // Two further steps would bring out a load that had been queued despite the refusal.
  H().Step(2);
  EXPECT_EQ(E().ActiveSceneName(), "Quiet");
  EXPECT_FALSE(Overlay().Shown());

  ASSERT_TRUE(Managers::LoadScene("Arena")) << "a refusal leaves the way open";
  H().Step(1);
  EXPECT_EQ(E().ActiveSceneName(), "Arena");
}

TEST_F(LoadingOverlayTest, ASecondLoadWhileOneIsPendingIsRefusedAndTheFirstGoesOn) {
  Enter("Quiet");
  const std::size_t errorsBefore = ErrorCount();
  ASSERT_TRUE(Managers::LoadScene("Arena"));
  EXPECT_FALSE(Managers::LoadScene("Booting"));
  EXPECT_TRUE(Overlay().Shown());
  // The first step performs the load of Arena; the second is its first frame, by whose end the
  // overlay is hidden.
  H().Step(2);
  EXPECT_EQ(E().ActiveSceneName(), "Arena");
  EXPECT_FALSE(Overlay().Shown());
  EXPECT_EQ(ErrorCount(), errorsBefore) << "a refused second press is not an error";
}

using PlainLoadTest = CoreTest;

TEST_F(PlainLoadTest, WithoutABootstrapTheSceneIsLoadedAtTheEndOfTheFrame) {
  // MainScene is never entered here, so no bootstrap exists and the static LoadScene has to manage
  // without the overlay.
  Boot();
  E().Scenes().Register("Arena", [](engine::Engine& e) { e.CreateObject("Floor"); });
  E().Scenes().Register("Elsewhere", [](engine::Engine& e) { e.CreateObject("Wall"); });
  ASSERT_TRUE(E().LoadSceneNow("Arena"));
  ASSERT_EQ(Managers::Instance(), nullptr);
  EXPECT_TRUE(Managers::LoadScene("Elsewhere"));
  H().Step(1);
  EXPECT_EQ(E().ActiveSceneName(), "Elsewhere");
  const std::size_t errorsBefore = ErrorCount();
  // The refusal of an unknown scene, with its one error line, does not depend on the bootstrap
  // either.
  EXPECT_FALSE(Managers::LoadScene("Nowhere"));
  EXPECT_EQ(ErrorCount(), errorsBefore + 1);
}

}  // namespace
}  // namespace game::testing
