/*
 * Exercises the camera, pointer, layout, bar and particle helpers on a bare headless engine,
 * without the core installed or a scene loaded. Pointer events are only queued and take effect in
 * the next step, so the tests alternate Pointer and harness.Step() and then read the result.
 * Helpers that work at once are checked with no step in between, which is part of what is tested.
 * The fixed screen size and camera allow pixel and world figures to be worked out by hand.
 */
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Camera.h"
#include "engine/headless/HeadlessHarness.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/FollowCamera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/UIBuilder.h"
#include "game/core/CameraHelper.h"
#include "game/core/CircleBar.h"
#include "game/core/Constants.h"
#include "game/core/LoadingCircle.h"
#include "game/core/UIHelper.h"
#include "game/core/UnscaledTimeParticle.h"

namespace game {
namespace {

using engine::Vec2;
using engine::Vec3;

// A 540 x 1110 screen with a camera at the origin (z = -10) and an empty screen canvas.
class PresentationTest : public ::testing::Test {
 protected:
  // The harness, being a member, is already built when this body runs. The screen size is set
  // before the camera and canvas are created.
  PresentationTest() {
    engine::Screen::SetSize(540, 1110);
    cameraObject = E().CreateObject("Main Camera");
    cameraObject->transform().SetPosition({0.0f, 0.0f, -10.0f});
    camera = cameraObject->AddComponent<engine::Camera>();
    canvas = &engine::ui::CreateCanvas(E(), "Canvas")->gameObject();
  }
  ~PresentationTest() override {
    // The screen size is process-wide and would otherwise carry over into later tests.
    engine::Screen::SetSize(engine::Screen::DEFAULT_WIDTH, engine::Screen::DEFAULT_HEIGHT);
  }
  engine::Engine& E() { return harness.GetEngine(); }
  // Only queues the event; nothing reacts to it until the next step.
  void Pointer(engine::TouchPhase phase, Vec2 at) { E().Input().QueuePointer(0, phase, at); }

  engine::HeadlessHarness harness;
  // These three point to objects owned by the engine inside the harness and are valid only as long
  // as it lives.
  engine::GameObject* cameraObject;
  engine::Camera* camera;
  engine::GameObject* canvas;
};

// Runs MoveCamera once per frame, as its users do.
class Panner : public engine::Component {
 public:
  // The target has to be set before the first step, as it is dereferenced without a check.
  void Update() override { CameraHelper::MoveCamera(*target); }
  engine::Transform* target = nullptr;
};

TEST_F(PresentationTest, ThePointerIsOverTheInterfaceOnlyOnElementsThatTakeHits) {
  // A canvas unit is 0.375 pixels on this screen, so the button covers 150 x 150 pixels around the
  // centre (270, 555). Its left edge is at x = 195, well clear of the case at x = 20.
  engine::ui::CreateImage(*canvas, "Button", {{0.5f, 0.5f}, {}, {400.0f, 400.0f}}, engine::Color::White());
  engine::Image* ghost = engine::ui::CreateImage(*canvas, "Ghost", {{0.5f, 0.5f}, {0.0f, 900.0f}, {400.0f, 400.0f}},
                                                 engine::Color::White());
  // The image is still there to be drawn but must not count as interface. Its centre lies 900 x
  // 0.375 = 337.5 pixels above the button's, where the third case presses.
  ghost->raycastTarget = false;
  struct Case {
    const char* what;
    Vec2 at;
    bool over;
  };
  for (const Case& c : {Case{"on the button", {270.0f, 555.0f}, true}, Case{"beside it", {20.0f, 555.0f}, false},
                        Case{"on a graphic that takes no hits", {270.0f, 555.0f + 900.0f * 0.375f}, false}}) {
    // The check is made while the pointer is still down; the release afterwards lets the next case
    // begin with a press of its own.
    Pointer(engine::TouchPhase::Began, c.at);
    harness.Step();
    EXPECT_EQ(UIHelper::IsPointerOverUIObject(), c.over) << c.what;
    Pointer(engine::TouchPhase::Ended, c.at);
    harness.Step();
  }
}

TEST_F(PresentationTest, DraggingPansTheCameraTheOtherWay) {
  auto* panner = E().CreateObject("Panner")->AddComponent<Panner>();
  panner->target = &cameraObject->transform();
  // Worked out before the press, because the press moves the camera and with it the world point
  // under any pixel.
  const Vec3 underPress = camera->ScreenToWorldPoint({100.0f, 100.0f, 0.0f});
  Pointer(engine::TouchPhase::Began, {100.0f, 100.0f});
  harness.Step();
  // The press put the camera at the world point under it; from there on, drags pan.
  const Vec3 afterPress = cameraObject->transform().Position();
  EXPECT_TRUE(engine::NearlyEqual(afterPress, {underPress.x, underPress.y, -10.0f}, 1e-3f));
  Pointer(engine::TouchPhase::Moved, {150.0f, 100.0f});
  harness.Step();
  Pointer(engine::TouchPhase::Moved, {200.0f, 110.0f});
  harness.Step();
  // The two moves add up to 100 pixels right and 10 up. At 0.02 units a pixel the camera goes 2
  // units left and 0.2 down, while its depth stays as it was.
  const Vec3 afterDrag = cameraObject->transform().Position();
  EXPECT_NEAR(afterDrag.x - afterPress.x, -2.0f, 1e-4f);  // 100 pixels right: 2 units left
  EXPECT_NEAR(afterDrag.y - afterPress.y, -0.2f, 1e-4f);
  EXPECT_FLOAT_EQ(afterDrag.z, -10.0f);
}

TEST_F(PresentationTest, APressJumpsTheCameraToThePointUnderItButNotOverTheInterface) {
  // Starting away from the origin shows that the jump takes the camera's own position into
  // account.
  cameraObject->transform().SetPosition({3.0f, 4.0f, -10.0f});
  auto* panner = E().CreateObject("Panner")->AddComponent<Panner>();
  panner->target = &cameraObject->transform();
  const Vec3 expected = camera->ScreenToWorldPoint({400.0f, 800.0f, 0.0f});
  Pointer(engine::TouchPhase::Began, {400.0f, 800.0f});
  harness.Step();
  EXPECT_TRUE(engine::NearlyEqual(cameraObject->transform().Position(), {expected.x, expected.y, -10.0f}, 1e-3f));
  // Ends the first press, so that the one over the panel counts as new.
  Pointer(engine::TouchPhase::Ended, {400.0f, 800.0f});
  harness.Step();

  // At 0.375 pixels a unit the panel measures 540 x 1125 pixels and covers the whole screen, so
  // each pointer position below is over the interface.
  engine::ui::CreateImage(*canvas, "Panel", {{0.5f, 0.5f}, {}, {1440.0f, 3000.0f}}, engine::Color::White());
  const Vec3 before = cameraObject->transform().Position();
  Pointer(engine::TouchPhase::Began, {100.0f, 100.0f});
  harness.Step();
  Pointer(engine::TouchPhase::Moved, {300.0f, 100.0f});
  harness.Step();
  // Neither the press nor the drag may act here; the 200 pixels would otherwise have moved the
  // camera.
  EXPECT_TRUE(engine::NearlyEqual(cameraObject->transform().Position(), before));
}

TEST_F(PresentationTest, RemoveAllChildrenDestroysEveryChildAtTheEndOfTheFrame) {
  engine::GameObject* list = engine::ui::CreateElement(*canvas, "List", {});
  for (int i = 0; i < 4; ++i) engine::ui::CreateElement(*list, "Row", {});
  engine::GameObject* grandChild = engine::ui::CreateElement(list->transform().GetChild(0)->gameObject(), "Deep", {});
  // A Ref turns false once its object is destroyed, whereas the plain pointer could not be tested
  // afterwards.
  engine::Ref<engine::GameObject> deep = grandChild;
  UIHelper::removeAllChildren(*list);
  EXPECT_EQ(list->transform().ChildCount(), 4u);  // still there until the frame ends
  harness.Step();
  EXPECT_EQ(list->transform().ChildCount(), 0u);
  // Destroying a row takes its own children with it, while the list itself is left alone.
  EXPECT_FALSE(deep);
  EXPECT_FALSE(list->IsDestroying());
}

TEST_F(PresentationTest, ForceRefreshLaysTheGroupOutAtOnce) {
  engine::GameObject* column = engine::ui::CreateElement(*canvas, "Column", {{0.5f, 0.5f}, {}, {400.0f, 600.0f}});
  auto* layout = column->AddComponent<engine::VerticalLayoutGroup>();
  // Without the forced expansion each row keeps its height of 100 and the rows stack from the top.
  layout->childForceExpandHeight = false;
  engine::GameObject* first = engine::ui::CreateElement(*column, "First", {{0.5f, 0.5f}, {}, {400.0f, 100.0f}});
  engine::GameObject* second = engine::ui::CreateElement(*column, "Second", {{0.5f, 0.5f}, {}, {400.0f, 100.0f}});
  // No step follows, so the positions below can only come from this call.
  UIHelper::ForceRefreshLayoutGroup(*layout);
  EXPECT_TRUE(layout->Enabled());
  // The column is 600 high, so its top is at 300 from its centre. The first row's centre is 300 -
  // 50 = 250, the second's 100 lower.
  EXPECT_NEAR(first->transform().LocalPosition().y, 250.0f, 1e-3f);
  EXPECT_NEAR(second->transform().LocalPosition().y, 150.0f, 1e-3f);
}

TEST_F(PresentationTest, TheMapCameraRuleSizesTheViewAndConfinesIt) {
  const float phone = Constants::ORIGINAL_ASPECT_RATIO;
  struct Case {
    const char* what;
    float height;
    bool big;
    float aspect;
    float size;
  };
  // A map 8 high limits the size to half its height, 4, while one 20 high leaves the base size.
  // The big flag gives 6 instead. In the last case size times aspect stays ORTHO_SIZE * phone,
  // which keeps the visible width the same on a wider screen.
  const Case cases[] = {
      {"tall map, phone screen", 20.0f, false, phone, Constants::ORTHO_SIZE},
      {"short map: half its height", 8.0f, false, phone, 4.0f},
      {"big map", 20.0f, true, phone, 6.0f},
      {"wider screen: a smaller base", 20.0f, false, 0.5625f, Constants::ORTHO_SIZE * phone / 0.5625f},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(CameraHelper::MapOrthographicSize(c.height, c.big, c.aspect), c.size, 1e-4f) << c.what;
  }
  engine::GameObject* map = E().CreateObject("Map");
  map->transform().SetPosition({10.0f, 0.0f, 0.0f});
  engine::GameObject* shape = E().CreateObject("Bounds", &map->transform());
  // The points are local to a map standing at x = 10, so the confiner has to run from (10, 0) to
  // (40, 8) in world space. The height of 8 then gives a size of 4.
  shape->AddComponent<engine::PolygonCollider2D>()->SetPoints({{0, 0}, {30, 0}, {30, 8}, {0, 8}});
  auto* follow = cameraObject->AddComponent<engine::FollowCamera>();
  ASSERT_TRUE(CameraHelper::SetUpMapCamera(*follow, *map, false));
  EXPECT_TRUE(engine::NearlyEqual(follow->Confiner()->min, {10.0f, 0.0f}));
  EXPECT_TRUE(engine::NearlyEqual(follow->Confiner()->max, {40.0f, 8.0f}));
  EXPECT_NEAR(follow->orthographicSize, 4.0f, 1e-4f);
  // A map without a bounds shape is reported by returning false.
  engine::GameObject* empty = E().CreateObject("EmptyMap");
  EXPECT_FALSE(CameraHelper::SetUpMapCamera(*follow, *empty, false));
}

TEST_F(PresentationTest, TheSpinnerTurnsAndTheBarsFollowTheirValues) {
  engine::Image* image = engine::ui::CreateImage(*canvas, "Spinner", {}, engine::Color::White());
  auto* spinner = image->gameObject().AddComponent<LoadingCircle>();
  // Half a second at that speed makes 100 degrees.
  harness.StepSeconds(0.5f);
  EXPECT_NEAR(image->transform().LocalRotation(), 100.0f, 2.0f);  // 200 degrees a second
  spinner->rotateSpeed = 0.0f;

  engine::Image* ring = engine::ui::CreateImage(*canvas, "Ring", {}, engine::Color::White());
  ring->type = engine::ImageType::Filled;
  auto* circle = ring->gameObject().AddComponent<CircleBar>();
  circle->Value = 0.35f;
  // CircleBar brings its Value to the image during a step; EnergyBar below writes to its image
  // directly inside UpdateEnergy, so no step is needed there.
  harness.Step();
  EXPECT_FLOAT_EQ(ring->fillAmount, 0.35f);

  engine::Image* bar = engine::ui::CreateImage(*canvas, "Bar", {}, engine::Color::White());
  auto* energy = bar->gameObject().AddComponent<EnergyBar>();
  energy->Bar = bar;
  energy->UpdateEnergy(0.6f);
  EXPECT_FLOAT_EQ(bar->fillAmount, 0.6f);
  // Values above 1 are held at a full bar.
  energy->UpdateEnergy(7.0f);
  EXPECT_FLOAT_EQ(bar->fillAmount, 1.0f);

  // As data files set it up: the bar's image named by a path below it, else its own image.
  engine::Image* frame = engine::ui::CreateImage(*canvas, "Frame", {}, engine::Color::White());
  engine::Image* fill = engine::ui::CreateImage(frame->gameObject(), "Fill", {}, engine::Color::White());
  // The path is assigned between BeginConstruction and EndConstruction, so the component is fully
  // configured when the bracket closes.
  E().BeginConstruction();
  auto* byPath = frame->gameObject().AddComponent<EnergyBar>();
  byPath->BarPath = "Fill";
  E().EndConstruction();
  byPath->UpdateEnergy(0.25f);
  EXPECT_FLOAT_EQ(fill->fillAmount, 0.25f);
  // The component sits on Frame but fills the child; the frame's own image must stay untouched.
  EXPECT_NE(frame->fillAmount, 0.25f);
  // With neither Bar nor BarPath set, the component falls back to the image on its own object,
  // moving it from 0.25 to 0.75.
  auto* own = fill->gameObject().AddComponent<EnergyBar>();
  own->UpdateEnergy(0.75f);
  EXPECT_FLOAT_EQ(fill->fillAmount, 0.75f);
}

TEST_F(PresentationTest, AnUnscaledEffectAdvancesOnlyWhileTheGameIsFrozen) {
  engine::GameObject* object = E().CreateObject("Effect");
  E().BeginConstruction();
  auto* effect = object->AddComponent<engine::ParticleSystem>();
  // No particles are needed, as only the cycle time is read. The duration of 100 is far beyond the
  // few seconds stepped here, so the cycle cannot end in the middle of a measurement.
  effect->emissionRate = 0.0f;
  effect->duration = 100.0f;
  auto* unscaled = object->AddComponent<UnscaledTimeParticle>();
  unscaled->isPlay = true;
  E().EndConstruction();
  harness.Step();
  // At time scale 0.01 the effect runs by itself (slowly) and is not pushed by real time.
  E().GetClock().timeScale = 0.01f;
  const float before = effect->CycleTime();
  // One second at this scale is worth 0.01. Had real time been added as well, the advance would be
  // about 1.
  harness.StepSeconds(1.0f);
  EXPECT_NEAR(effect->CycleTime() - before, 0.01f, 2e-3f);
  // Frozen: real time drives it.
  E().GetClock().timeScale = 0.0f;
  const float frozen = effect->CycleTime();
  // Scaled time stands still now, so the whole second of advance must come from the component.
  harness.StepSeconds(1.0f);
  EXPECT_NEAR(effect->CycleTime() - frozen, 1.0f, 0.02f);
  // The clock is still frozen, so once the component stops pushing, nothing moves the effect and
  // its time stays put.
  unscaled->isPlay = false;
  const float stopped = effect->CycleTime();
  harness.StepSeconds(0.5f);
  EXPECT_FLOAT_EQ(effect->CycleTime(), stopped);
}

}  // namespace
}  // namespace game
