#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ModalLayer.h"
#include "engine/ui/RectTransform.h"
#include "tests/engine/ui/UiFixture.h"

namespace engine::testing {
namespace {

class ModalLayerTest : public UiTest {
 protected:
  // A full-screen layer under `parent` that counts its presses (space or a touch).
  ModalLayer* Layer(GameObject& parent, const std::string& name, int& presses) {
    Image* veil = ui::CreateImage(parent, name, {}, Color::Black());
    veil->GetComponent<RectTransform>()->Stretch();
    auto* layer = veil->gameObject().AddComponent<ModalLayer>();
    layer->pressKeys = {engine::Key::Space};
    layer->onPress.AddListener([&presses] { ++presses; });
    return layer;
  }
  void Hold(engine::Key key, bool down) {
    E().Input().QueueKey(key, down);
    harness.Step();
  }
  bool GameHolds(engine::Key key) { return E().Input().KeyHeldBy(InputState::GAME, key); }
};

TEST_F(ModalLayerTest, TheTopmostShownLayerTakesThePressesAndTheOneThatClosesItGoesNowhere) {
  // The overlay's canvas is drawn over the window's: it is on top although it shows first.
  Canvas* overlayCanvas = ui::CreateCanvas(E(), "Overlay", 900);
  int overlayPresses = 0, windowPresses = 0, windowClicks = 0;
  ModalLayer* overlay = Layer(overlayCanvas->gameObject(), "Ad", overlayPresses);
  ModalLayer* window = Layer(*root, "Window", windowPresses);
  window->gameObject().SetActive(false);
  Button* button = ui::CreateButton(window->gameObject(), "Ok", {{0.5f, 0.5f}, {}, {600.0f, 300.0f}}, "OK");
  button->onClick.AddListener([&windowClicks] { ++windowClicks; });
  window->gameObject().SetActive(true);
  EXPECT_TRUE(overlay->IsTop());
  EXPECT_FALSE(window->IsTop());

  Hold(engine::Key::Space, true);
  EXPECT_EQ(overlayPresses, 1);
  EXPECT_EQ(windowPresses, 0);
  EXPECT_FALSE(GameHolds(engine::Key::Space));
  // The overlay goes while space is still down: neither the window nor the game gets it.
  overlay->gameObject().SetActive(false);
  EXPECT_TRUE(window->IsTop());
  harness.Step(3);
  Hold(engine::Key::Space, false);
  EXPECT_EQ(windowPresses, 0);
  EXPECT_FALSE(GameHolds(engine::Key::Space));

  // The window's own presses: a key, a touch, and its button still clicks.
  Hold(engine::Key::Space, true);
  Hold(engine::Key::Space, false);
  EXPECT_EQ(windowPresses, 1);
  Tap(ScreenOf({}));
  EXPECT_EQ(windowClicks, 1);
  EXPECT_EQ(windowPresses, 3) << "the touch was on the screen in two frames (its press and its release)";
  EXPECT_FALSE(GameHolds(engine::Key::Space));

  window->gameObject().SetActive(false);
  Hold(engine::Key::Space, true);
  EXPECT_TRUE(GameHolds(engine::Key::Space)) << "with no layer left the game has its presses";
  EXPECT_EQ(windowPresses, 3);
  EXPECT_EQ(overlayPresses, 1);
}

TEST_F(ModalLayerTest, ALayerDestroyedOnScreenGivesTheInputBack) {
  int presses = 0;
  ModalLayer* layer = Layer(*root, "Window", presses);
  Destroy(&layer->gameObject());
  harness.Step();
  EXPECT_FALSE(E().Input().HasModal());
  Hold(engine::Key::Space, true);
  EXPECT_TRUE(GameHolds(engine::Key::Space));
  EXPECT_EQ(presses, 0);
}

}  // namespace
}  // namespace engine::testing
