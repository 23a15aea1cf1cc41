#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// Settings of the story stage, read once from assets/UI/StoryGame/StorySettings.json:
//   {"teleportNames": ["tamrix", "volunka"], "bannerUrls": ["https://...", "https://..."]}
// A missing or damaged file, or a missing or mistyped key, writes one error line and keeps
// that key's default.
struct StorySettings {
  // Display names allowed to teleport their ninja by touch (the backend reserves them).
  std::vector<std::string> teleportNames{"tamrix", "volunka"};
  // Store addresses opened by promotion banners 0 and 1.
  std::vector<std::string> bannerUrls;

  bool MayTeleport(std::string_view displayName) const;

  static const StorySettings& Values();
  static std::filesystem::path File();
  // Reads `file`; what it lacks stays at the defaults above.
  static StorySettings Load(const std::filesystem::path& file);
};

}  // namespace game
