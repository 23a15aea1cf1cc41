#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace game::ad_messages {

// Toasts of the advertising manager, exactly as the player sees them.
inline constexpr std::string_view DAILY_LIMIT = "보상은 하루에 10번만 받으실 수 있습니다.";
inline constexpr std::string_view VIDEO_LOADING = "광고를 로드 중입니다. 잠시 후에 다시 시도해주세요";
inline constexpr std::string_view SILVER_FAILED = "실버 획득에 실패했습니다. 관리자에게 문의해주세요";

// "{0}실버가 지급되었습니다."
inline std::string SilverPaid(std::int32_t amount) { return std::to_string(amount) + "실버가 지급되었습니다."; }

}  // namespace game::ad_messages
