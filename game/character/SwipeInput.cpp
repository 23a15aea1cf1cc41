/*
 * Turns the first touch, and the arrow keys if enabled, into four static flags shared by all
 * instances. Update clears the flags before it looks at the input, so a flag lasts until the next
 * Update and must be read before then.
 */
#include "game/character/SwipeInput.h"

#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"

namespace game {

bool SwipeInput::swipedRight = false;
bool SwipeInput::swipedLeft = false;
bool SwipeInput::swipedUp = false;
bool SwipeInput::swipedDown = false;

void SwipeInput::Update() {
  swipedRight = swipedLeft = swipedUp = swipedDown = false;
  if (engine::Input::TouchCount() > 0) {
    const engine::Touch touch = engine::Input::GetTouch(0);
    const float width = static_cast<float>(engine::Screen::Width());
    if (touch.phase == engine::TouchPhase::Began) {
      // Both axes are divided by the width, so a distance means the same in either direction: on a
      // screen 1000 pixels wide, 200 pixels sideways or upwards are both 0.2.
      startPos = touch.position / width;
      startTime = static_cast<float>(engine::Time::GameTime());
    }
    if (touch.phase == engine::TouchPhase::Ended) {
      const bool quick = static_cast<float>(engine::Time::GameTime()) - startTime <= MAX_SWIPE_TIME;
      const engine::Vec2 swipe = touch.position / width - startPos;
      if (quick && swipe.Length() >= MIN_SWIPE_DISTANCE) {
        // An exact diagonal counts as vertical.
        if (std::fabs(swipe.x) > std::fabs(swipe.y)) {
          (swipe.x > 0.0f ? swipedRight : swipedLeft) = true;
        } else {
          (swipe.y > 0.0f ? swipedUp : swipedDown) = true;
        }
      }
    }
  }
  if (debugWithArrowKeys) {
    if (engine::Input::GetKeyDown(engine::Key::Down)) swipedDown = true;
    if (engine::Input::GetKeyDown(engine::Key::Up)) swipedUp = true;
    if (engine::Input::GetKeyDown(engine::Key::Right)) swipedRight = true;
    if (engine::Input::GetKeyDown(engine::Key::Left)) swipedLeft = true;
  }
}

// Without an Update to clear it, a flag set last would stay set.
void SwipeInput::OnDisable() { swipedRight = swipedLeft = swipedUp = swipedDown = false; }

void SwipeInput::Register(engine::ComponentRegistry& registry) {
  registry.Register<SwipeInput>("SwipeInput", [](engine::FieldList<SwipeInput>& fields) {
    fields.Add("debugWithArrowKeys", &SwipeInput::debugWithArrowKeys);
  });
}

}  // namespace game
