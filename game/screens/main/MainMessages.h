#pragma once

#include <string_view>

namespace game::main_messages {

// Localization keys of the toasts of the main screen and its settings window.
inline constexpr std::string_view TUTORIAL_STARTS = "tutorial_starts";
inline constexpr std::string_view PLEASE_SIGN_IN = "please_sign_in";
inline constexpr std::string_view NEEDS_STAGE_THREE = "needs_stage_three";
inline constexpr std::string_view NEEDS_SILVER = "needs_silver";
inline constexpr std::string_view RANK_LOADING = "rank_loading";
inline constexpr std::string_view RANK_LOAD_FAILED = "rank_load_failed";
inline constexpr std::string_view CONNECTING_RANK_SERVER = "connecting_rank_server";
inline constexpr std::string_view SHARE_COPIED = "share_copied";

// The share message: its subject, followed by the store page address.
inline constexpr std::string_view SHARE_SUBJECT = "share_subject";

}  // namespace game::main_messages
