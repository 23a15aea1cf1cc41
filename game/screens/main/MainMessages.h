#pragma once

#include <string_view>

namespace game::main_messages {

// Toasts of the main screen and its settings window, exactly as the player sees them.
inline constexpr std::string_view TUTORIAL_STARTS = "튜토리얼이 시작됩니다!";
inline constexpr std::string_view PLEASE_SIGN_IN = "로그인해주세요";
inline constexpr std::string_view NEEDS_STAGE_THREE = "멀티플레이를 하시려면 솔로 3스테이지까지 완료해야 합니다";
inline constexpr std::string_view NEEDS_SILVER = "0실버 이상 보유하셔야 멀티플레이가 가능합니다";
inline constexpr std::string_view RANK_LOADING = "랭크 기록을 불러오는 중입니다. 잠시 후 다시 시도하세요.";
inline constexpr std::string_view RANK_LOAD_FAILED = "랭크 기록을 불러오는데 실패했습니다.";
// Online rooms and ranked matchmaking are not in this build: where they would open, this shows.
inline constexpr std::string_view ONLINE_NOT_READY = "온라인 대전은 준비 중입니다";
inline constexpr std::string_view SHARE_COPIED = "공유 문구를 복사했습니다";

// The share message: its subject, followed by the store page address.
inline constexpr std::string_view SHARE_SUBJECT = "멀티 레이싱 게임 [도르미] 같이 플레이해요!";

}  // namespace game::main_messages
