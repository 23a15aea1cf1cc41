#pragma once

#include <string_view>

namespace game::ad_messages {

// Localization keys of the advertising manager's toasts.
inline constexpr std::string_view DAILY_LIMIT = "daily_limit";
inline constexpr std::string_view VIDEO_LOADING = "video_loading";
inline constexpr std::string_view SILVER_FAILED = "silver_failed";

// "{0}": the silver paid.
inline constexpr std::string_view SILVER_PAID = "silver_paid";

}  // namespace game::ad_messages
