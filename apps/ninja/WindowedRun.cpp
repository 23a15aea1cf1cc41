/*
 * Plays the game in a window: RunWindowed opens the log, the sound and the window, and
 * PlayInWindow takes the session from Prepare through Begin and the frame loop to Finish. Missing
 * sound is only logged, while a missing window ends the run with 1. The desktop handlers and the
 * audio device are cleared after PlayInWindow has returned, when its session and engine are
 * already gone.
 */
#include <SDL.h>

#include <iostream>
#include <memory>
#include <string>

#include "apps/ninja/GameWindow.h"
#include "apps/ninja/PlaySession.h"
#include "apps/ninja/Runs.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/SdlMixerAudioDevice.h"
#include "engine/base/DataDirectory.h"
#include "engine/base/Log.h"
#include "engine/window/FrameLoop.h"
#include "engine/window/Window.h"
#include "game/screens/main/DesktopActions.h"
#include "platform/toast/ToastView.h"

namespace apps {
namespace {

// The menus' quit ends the frame loop as closing the window does; their share text goes to
// the desktop's clipboard.
void ConnectDesktop() {
  game::DesktopActions::SetHandlers({
      .quit =
          [] {
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
          },
      .copyText =
          [](const std::string& text) {
            if (SDL_SetClipboardText(text.c_str()) != 0) {
              engine::Log::Error(std::string("Clipboard: ") + SDL_GetError());
            }
          },
  });
}

int PlayInWindow(const CommandLine& line, engine::Window& window) {
  PlaySession session(line);
  std::string error;
  if (!session.Prepare(error)) {
    std::cerr << "ninja: " << error << "\n";
    return 2;
  }
  // The loop is declared after the session, so it is destroyed first and the engine it was given
  // outlives it.
  engine::FrameLoop loop(session.GetEngine(), window);
  platform::ToastView::Create(session.GetEngine());
  if (!session.Begin(error)) {
    std::cerr << "ninja: " << error << "\n";
    return 2;
  }
  engine::FrameLoop::Options options;
  // A frame count or a screenshot file makes the run take line.frames; otherwise -1 lets it go on
  // until the window closes.
  options.frames = line.framesGiven || !line.screenshotFile.empty() ? line.frames : -1;
  options.screenshotAtEnd = line.screenshotFile;
  options.screenshotFolder = engine::DataDirectory() / "screenshots";
  int result = loop.Run(options);
  // A recording that fails here makes the result 1, whatever the loop returned.
  if (!session.Finish()) {
    std::cerr << "ninja: the recording " << line.recordFile << " could not be written completely\n";
    result = 1;
  }
  return result;
}

}  // namespace

int RunWindowed(const CommandLine& line) {
  engine::Log::OpenFile(engine::DataDirectory() / "ninja.log");
  std::string error;
  if (auto device = engine::SdlMixerAudioDevice::Open(&error)) {
    engine::AudioDevice::Install(std::move(device));
  } else {
    engine::Log::Debug("Sound is off (" + error + "); the game goes on silently");
  }
  int result = 0;
  if (std::unique_ptr<engine::Window> window = engine::Window::Open(GameWindowOptions(line), &error)) {
    ConnectDesktop();
    result = PlayInWindow(line, *window);
    game::DesktopActions::SetHandlers({});
  } else {
    std::cerr << "ninja: " << error << " (use --headless to run without a display)\n";
    result = 1;
  }
  engine::AudioDevice::Install(nullptr);
  return result;
}

}  // namespace apps
