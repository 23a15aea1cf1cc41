#pragma once

#include <string_view>

namespace game::backend_messages {

// Toasts of the backend manager, exactly as the player sees them.
inline constexpr std::string_view PLATFORM_SIGN_IN_FAILED = "구글 로그인에 실패했습니다.";
inline constexpr std::string_view DEVICE_IDENTITY_LOST = "기기 정보가 손상되어 이전 계정을 불러올 수 없습니다.";
inline constexpr std::string_view VERSION_CHECK_FAILED = "버전 확인에 실패했습니다.";
inline constexpr std::string_view BETA_VERSION = "현재 버전은 베타버전입니다.";
inline constexpr std::string_view USER_DATA_FAILED = "사용자 정보를 불러오는데 실패했습니다.";
inline constexpr std::string_view INVENTORY_FAILED = "아이템 정보를 불러오는데 실패했습니다";
inline constexpr std::string_view OTHER_DEVICE = "다른 기기에서 로그인한 계정이 있으므로 로그아웃됩니다";
inline constexpr std::string_view NICKNAME_TAKEN = "이미 존재하는 별명입니다.";
inline constexpr std::string_view ACCOUNT_CREATED = "계정 생성에 성공했습니다.";
inline constexpr std::string_view ACCOUNT_CREATION_FAILED = "계정 생성에 실패했습니다.";
inline constexpr std::string_view NAME_TAKEN = "이미 존재하는 이름입니다.";
inline constexpr std::string_view NAME_CHANGE_FAILED = "닉네임 변경에 실패했습니다.";
inline constexpr std::string_view SIGNED_OUT = "로그아웃되었습니다.";
inline constexpr std::string_view IN_PREPARATION = "준비 중입니다.";

inline constexpr std::string_view INVENTORY_NOT_READY =
    "인벤토리 초기화에 실패했습니다. 재시도 후에도 안되면 앱을 재시작해주세요";
inline constexpr std::string_view ALREADY_OWNED = "이미 보유한 아이템입니다.";
inline constexpr std::string_view ITEM_NOT_FOUND = "존재하지 않는 아이템입니다.";
inline constexpr std::string_view WRONG_CURRENCY = "올바르지 않은 통화입니다. 개발자에게 문의해주세요.";
inline constexpr std::string_view WRONG_PRICE = "가격이 올바르지 않습니다. 개발자에게 문의해주세요.";
inline constexpr std::string_view INSUFFICIENT_FUNDS = "잔액이 부족합니다.";
inline constexpr std::string_view CONNECTION_POOR = "접속이 불량합니다.";
inline constexpr std::string_view PURCHASE_UNKNOWN = "알 수 없는 오류가 발생했습니다. 개발자에게 문의해주세요.";
inline constexpr std::string_view GOLD_GAINED_SUFFIX = "골드를 얻었습니다";
inline constexpr std::string_view GOLD_FAILED = "골드 구매 중 오류가 발생했습니다. 개발자에게 문의해주세요.";
inline constexpr std::string_view RECEIVE_FAILED_SUFFIX = "를 받는데 실패했습니다. 관리자에게 문의해주세요";
inline constexpr std::string_view RANK_PENALTY = "닷지 벌점 20점을 받았습니다.";
inline constexpr std::string_view SILVER_PENALTY_200 = "닷지 벌칙으로 200실버 차감되었습니다.";
inline constexpr std::string_view SILVER_PENALTY_100 = "닷지 벌칙으로 100실버 차감되었습니다.";

inline constexpr std::string_view BETA_NO_RECORDS = "베타버전에서는 기록이 업데이트되지 않습니다";
inline constexpr std::string_view WORLD_RECORD = "세계기록을 갱신했습니다!!";
inline constexpr std::string_view PERSONAL_RECORD = "개인기록을 갱신했습니다!!";
inline constexpr std::string_view RECORD_ACCOUNT_NOT_FOUND = "계정 로그인이 제대로 되지 않았습니다. 재로그인해주세요";
inline constexpr std::string_view RECORD_NOT_ALLOWED = "서버에서 접근을 허용하지 않았습니다. 관리자에게 문의해주세요";
inline constexpr std::string_view RECORD_NAME_CONFLICT = "데이터 이름이 충돌합니다. 관리자에게 문의해주세요";
inline constexpr std::string_view RECORD_LIMIT = "데이터 한도를 넘었습니다. 관리자에게 문의해주세요";
inline constexpr std::string_view RECORD_DUPLICATE = "이미 존재하는 데이터입니다. 관리자에게 문의해주세요";
inline constexpr std::string_view RECORD_UNKNOWN = "알 수 없는 오류가 발생했습니다. 관리자에게 문의해주세요";
inline constexpr std::string_view LEADERBOARD_FAILED = "리더보드를 불러오는데 실패했습니다.";
inline constexpr std::string_view MY_RANK_FAILED = "'내 전적을 불러오는데 오류가 발생했습니다.";
inline constexpr std::string_view TOTAL_RANK_FAILED = "'전체 랭크 전적을 불러오는데 오류가 발생했습니다.";

// The nickname rule of the name windows.
inline constexpr std::string_view NICKNAME_SPECIAL_CHARACTERS = "특수문자를 포함할 수 없습니다.";
inline constexpr std::string_view NICKNAME_LENGTH = "닉네임은 3 ~ 15글자여야 합니다.";

}  // namespace game::backend_messages
