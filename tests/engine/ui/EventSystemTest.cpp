/*
 * Feeds finger input through the engine and checks which elements get pointer events and in what
 * order. Elements made by the fixture carry a component that appends to one shared log, so
 * comparing the whole log checks the targets, the order and the absence of extra events at once.
 * The touch tests queue input and step frames, while the raycast tests ask the UI system directly
 * what lies under a point. ScreenOf turns canvas units from the centre into pixels, at 0.375
 * pixels a unit.
 */
#include <string>
#include <vector>

#include "engine/core/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"
#include "tests/engine/ui/UiFixture.h"

namespace engine::testing {
namespace {

// Writes "<object>:<event>" for every pointer event it gets.
class Recorder : public Component,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler,
                 public ISelectHandler,
                 public IDeselectHandler {
 public:
  // Must be set before the first event arrives, since Note writes through it unchecked; Element
  // does this.
  std::vector<std::string>* log = nullptr;
  bool takesDrags = true;
  void Note(const char* what) { log->push_back(gameObject().Name() + ":" + what); }
  void OnPointerDown(PointerEventData&) override { Note("down"); }
  void OnPointerUp(PointerEventData&) override { Note("up"); }
  void OnPointerClick(PointerEventData&) override { Note("click"); }
  void OnBeginDrag(PointerEventData&) override { Note("begin"); }
  void OnDrag(PointerEventData& data) override {
    Note("drag");
    lastDelta = data.delta;
  }
  void OnEndDrag(PointerEventData&) override { Note("end"); }
  void OnSelect() override { Note("select"); }
  void OnDeselect() override { Note("deselect"); }
  // Movement in screen pixels reported by the latest drag event; the log holds only names, so it
  // is kept apart.
  Vec2 lastDelta;
};

// Only presses and clicks.
class ClickOnly : public Component, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
 public:
  std::vector<std::string>* log = nullptr;
  void OnPointerDown(PointerEventData&) override { log->push_back(gameObject().Name() + ":down"); }
  void OnPointerUp(PointerEventData&) override { log->push_back(gameObject().Name() + ":up"); }
  void OnPointerClick(PointerEventData&) override { log->push_back(gameObject().Name() + ":click"); }
};

class EventSystemTest : public UiTest {
 protected:
  // The image gives the pointer something to hit, and the component beside it on the same object
  // receives the events. T chooses whether the element can take drags (Recorder) or leaves them to
  // a parent (ClickOnly).
  template <class T = Recorder>
  T* Element(GameObject& parent, const char* name, Vec2 position, Vec2 size) {
    Image* image = ui::CreateImage(parent, name, {{0.5f, 0.5f}, position, size}, Color::White());
    auto* recorder = image->gameObject().AddComponent<T>();
    recorder->log = &log;
    return recorder;
  }
  std::vector<std::string> log;
};

using Events = std::vector<std::string>;

// The two squares share a centre, and the one created later lies on top. Recorder also handles
// selection, so the exact logs show that a tap sends no select event here.
TEST_F(EventSystemTest, ATapPressesReleasesAndClicksTheTopmostElement) {
  Element(*root, "Below", {}, {400.0f, 400.0f});
  Element(*root, "Above", {}, {200.0f, 200.0f});
  Tap(ScreenOf({0.0f, 0.0f}));
  EXPECT_EQ(log, (Events{"Above:down", "Above:up", "Above:click"}));
  log.clear();
  Tap(ScreenOf({150.0f, 150.0f}));  // outside "Above", inside "Below"
  EXPECT_EQ(log, (Events{"Below:down", "Below:up", "Below:click"}));
  log.clear();
  Tap(ScreenOf({600.0f, 600.0f}));  // nothing there
  EXPECT_TRUE(log.empty());
}

TEST_F(EventSystemTest, APressAndReleaseWithinOneFrameStillClicks) {
  Element(*root, "Button", {}, {200.0f, 200.0f});
  // Both phases are queued before a single step, unlike Tap, which steps a frame after each. The
  // press must not be lost when its release is already waiting.
  E().Input().QueuePointer(0, TouchPhase::Began, ScreenOf({}));
  E().Input().QueuePointer(0, TouchPhase::Ended, ScreenOf({}));
  harness.Step();
  EXPECT_EQ(log, (Events{"Button:down", "Button:up", "Button:click"}));
}

TEST_F(EventSystemTest, ReleasingElsewhereDoesNotClick) {
  Element<ClickOnly>(*root, "Button", {}, {200.0f, 200.0f});
  Down(ScreenOf({}));
  // The button reaches 100 units from the centre, so 500 is well outside it. The release still
  // goes to the element that was pressed, but the click needs the finger to be over it.
  MoveTo(ScreenOf({500.0f, 0.0f}));
  Up(ScreenOf({500.0f, 0.0f}));
  EXPECT_EQ(log, (Events{"Button:down", "Button:up"}));
}

TEST_F(EventSystemTest, DragsBeginPastTheThresholdAndEndAfterTheClick) {
  Recorder* pad = Element(*root, "Pad", {}, {800.0f, 800.0f});
  Down(ScreenOf({}));
  MoveTo(ScreenOf({}) + Vec2{5.0f, 0.0f});  // under the 10-pixel threshold: no drag yet
  EXPECT_EQ(log, (Events{"Pad:down"}));
  MoveTo(ScreenOf({}) + Vec2{25.0f, 0.0f});
  // The delta counts from the previous frame's position, not from the press: 25 - 5 = 20 pixels.
  // The begin and the first drag event come in this same frame.
  EXPECT_TRUE(NearlyEqual(pad->lastDelta, {20.0f, 0.0f}));
  Up(ScreenOf({}) + Vec2{25.0f, 0.0f});
  // The element that took the drag is the one that took the press: its click still comes,
  // before the end of the drag.
  EXPECT_EQ(log, (Events{"Pad:down", "Pad:begin", "Pad:drag", "Pad:up", "Pad:click", "Pad:end"}));
}

TEST_F(EventSystemTest, ADragTakenByAParentEndsTheChildsPressWithoutAClick) {
  Recorder* list = Element(*root, "List", {}, {800.0f, 800.0f});
  (void)list;
  ClickOnly* item = Element<ClickOnly>(list->gameObject(), "Item", {}, {200.0f, 200.0f});
  (void)item;
  // The way is 300 units, or 112.5 pixels, so each of the three moves is 37.5 pixels and the first
  // already passes the threshold. Item has no drag handlers, so List above it in the hierarchy
  // takes the drag. Item gets its up event right after List's begin, and the final release brings
  // List only the end.
  Drag(ScreenOf({}), ScreenOf({0.0f, 300.0f}), 3);
  EXPECT_EQ(log, (Events{"Item:down", "List:begin", "Item:up", "List:drag", "List:drag", "List:drag", "List:end"}));
}

TEST_F(EventSystemTest, GroupsThatDoNotBlockRaycastsLetThePointerThrough) {
  // Ghost covers exactly the same square and is created later, so Below can get the tap only when
  // Ghost is passed over.
  Element(*root, "Below", {}, {400.0f, 400.0f});
  GameObject* group = ui::CreateElement(*root, "Group", {{0.5f, 0.5f}, {}, {400.0f, 400.0f}});
  group->AddComponent<CanvasGroup>()->blocksRaycasts = false;
  Element(*group, "Ghost", {}, {400.0f, 400.0f});
  Tap(ScreenOf({}));
  EXPECT_EQ(log, (Events{"Below:down", "Below:up", "Below:click"}));
  // Graphics that take no hits are skipped the same way.
  group->GetComponent<CanvasGroup>()->blocksRaycasts = true;
  group->transform().Find("Ghost")->gameObject().GetComponent<Image>()->raycastTarget = false;
  log.clear();
  Tap(ScreenOf({}));
  EXPECT_EQ(log, (Events{"Below:down", "Below:up", "Below:click"}));
}

TEST_F(EventSystemTest, HigherCanvasesAndMasksDecideWhatIsHit) {
  Element(*root, "Low", {}, {400.0f, 400.0f});
  Canvas* top = ui::CreateCanvas(E(), "TopCanvas", 5);
  GameObject* viewport =
      ui::CreateElement(top->gameObject(), "Viewport", {{0.5f, 0.5f}, {0.0f, 100.0f}, {400.0f, 200.0f}});
  viewport->AddComponent<RectMask>();
  // The viewport spans y from 0 to 200 on the canvas. The offset of -100 puts this element's
  // centre at y 0, so it spans -200 to 200 and its lower half is cut off by the mask.
  Element(*viewport, "Clipped", {0.0f, -100.0f}, {400.0f, 400.0f});
  EXPECT_EQ(System().RaycastAll(ScreenOf({0.0f, 100.0f})).front()->Name(), "Clipped");
  // Below the mask the clipped element is not there, and the lower canvas takes the hit.
  EXPECT_EQ(System().RaycastAll(ScreenOf({0.0f, -100.0f})).front()->Name(), "Low");
}

TEST_F(EventSystemTest, WorldCanvasesAreHitThroughTheCamera) {
  GameObject* camera = E().CreateObject("Camera");
  camera->transform().SetPosition({10.0f, 0.0f, -10.0f});
  camera->AddComponent<Camera>()->orthographicSize = 5.0f;
  GameObject* tag = E().CreateObject("Tag");
  tag->transform().SetPosition({12.0f, 1.0f, 0.0f});
  tag->transform().SetLocalScale({0.01f, 0.01f});
  tag->AddComponent<RectTransform>()->sizeDelta = {100.0f, 100.0f};  // one world unit
  tag->AddComponent<Canvas>()->renderMode = CanvasRenderMode::WorldSpace;
  Element(*tag, "Label", {}, {100.0f, 100.0f});
  // The tag is one world unit wide around x = 12, so it ends at 12.5: the point at 12.2 is on it
  // and the one at 12.8 is beside it.
  const Vec3 onTag = camera->GetComponent<Camera>()->WorldToScreenPoint({12.2f, 1.2f, 0.0f});
  const Vec3 beside = camera->GetComponent<Camera>()->WorldToScreenPoint({12.8f, 1.0f, 0.0f});
  ASSERT_EQ(System().RaycastAll(onTag.XY()).size(), 1u);
  EXPECT_TRUE(System().RaycastAll(beside.XY()).empty());
}

TEST_F(EventSystemTest, SelectionFollowsPressesAndAPressOnNothingClearsIt) {
  Element(*root, "A", {-300.0f, 0.0f}, {200.0f, 200.0f});
  Element(*root, "B", {300.0f, 0.0f}, {200.0f, 200.0f});
  System().SetSelectedGameObject(root->transform().Find("A") != nullptr ? &root->transform().Find("A")->gameObject()
                                                                        : nullptr);
  EXPECT_EQ(log, (Events{"A:select"}));
  log.clear();
  // Both squares end 100 units above the centre, so a tap at 600 hits neither of them.
  Tap(ScreenOf({0.0f, 600.0f}));
  EXPECT_EQ(log, (Events{"A:deselect"}));
  EXPECT_EQ(System().CurrentSelected(), nullptr);
}

TEST_F(EventSystemTest, FingersAreFollowedApartAndACanceledTouchDoesNotClick) {
  Element<ClickOnly>(*root, "Left", {-300.0f, 0.0f}, {200.0f, 200.0f});
  Element<ClickOnly>(*root, "Right", {300.0f, 0.0f}, {200.0f, 200.0f});
  Down(ScreenOf({-300.0f, 0.0f}), 0);
  Down(ScreenOf({300.0f, 0.0f}), 1);
  // Finger 1 is released while finger 0 is still down, and its click must go to Right without
  // disturbing the press held on Left.
  Up(ScreenOf({300.0f, 0.0f}), 1);
  // Canceling still sends the up event, so the element can leave its pressed state, but no click
  // follows.
  E().Input().QueuePointer(0, TouchPhase::Canceled, ScreenOf({-300.0f, 0.0f}));
  harness.Step();
  EXPECT_EQ(log, (Events{"Left:down", "Right:down", "Right:up", "Right:click", "Left:up"}));
}

}  // namespace
}  // namespace engine::testing
