#pragma once

namespace engine {

// Application-wide settings a bootstrap applies.
class Application {
 public:
  // Frames per second the loop aims at; -1 runs as fast as the platform allows. Headless
  // runs step a fixed frame time instead.
  static void SetTargetFrameRate(int framesPerSecond);
  static int TargetFrameRate();
};

// The screen (the window on the desktop): its size in pixels and its sleep setting.
class Screen {
 public:
  static constexpr int NEVER_SLEEP = -1;
  static constexpr int SYSTEM_SETTING = -2;
  static constexpr int DEFAULT_WIDTH = 540;    // pixels; portrait
  static constexpr int DEFAULT_HEIGHT = 1110;  // pixels

  static void SetSleepTimeout(int value);
  static int SleepTimeout();
  static int Width();
  static int Height();
  static void SetSize(int width, int height);
};

}  // namespace engine
