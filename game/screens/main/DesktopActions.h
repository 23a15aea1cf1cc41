#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace game {

// What the menu screens ask of the desktop around the game: quitting and the clipboard. The
// program installs the real ones for a window; without them (headless runs, tests) each
// request is only recorded, so it can be checked.
class DesktopActions {
 public:
  struct Handlers {
    std::function<void()> quit;
    std::function<void(const std::string&)> copyText;
  };
  static void SetHandlers(Handlers handlers);

  static void Quit();
  static void CopyText(std::string_view text);

  // What was asked since the last Reset.
  static int QuitRequests();
  static const std::string& CopiedText();
  static void Reset();
};

}  // namespace game
