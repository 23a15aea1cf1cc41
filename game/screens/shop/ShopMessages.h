/*
 * Keeps the shop's fixed Korean texts as compile-time constants, so views of them stay valid in
 * callbacks that run later. Two are sentence endings that ShopWindow joins to an item's localized
 * name.
 */
#pragma once

#include <string_view>

namespace game::shop_messages {

// Toasts and texts of the shop, exactly as the player sees them.
inline constexpr std::string_view SKIN_STORE_FAILED = "스킨 상점을 불러오는데 실패했습니다.";
inline constexpr std::string_view WEAPON_STORE_FAILED = "무기 상점을 불러오는데 실패했습니다.";
inline constexpr std::string_view TRAP_STORE_FAILED = "함정 상점을 불러오는데 실패했습니다.";
inline constexpr std::string_view MISCELL_STORE_FAILED = "기타 상점을 불러오는데 실패했습니다.";
// Follows the item's name with no space between; the particle "을(를)" covers names that end in a
// consonant as well as a vowel.
inline constexpr std::string_view ASK_PURCHASE_SUFFIX = "을(를) 구매하시겠습니까?";
inline constexpr std::string_view PURCHASED_SUFFIX = "을(를) 구매했습니다";
inline constexpr std::string_view NOT_IN_SHOP = "상점에 존재하지 않는 아이템입니다. 관리자에게 문의해주세요.";
// The amount is part of the text and is not read from the exchange's result.
inline constexpr std::string_view EXCHANGED = "3,000 실버를 구매했습니다";
inline constexpr std::string_view EXCHANGE_FAILED = "환전에 실패했습니다. 반드시 개발자에게 문의해주세요!";
inline constexpr std::string_view SHOP_LOADING_WAIT = "상점을 불러오는 중입니다. 잠시만 기다려주세요.";
inline constexpr std::string_view SHOP_LOADING_RETRY = "상점 로딩 중입니다. 잠시 후에 다시 시도해주세요";
inline constexpr std::string_view RENAMED = "닉네임 변경에 성공했습니다.";

}  // namespace game::shop_messages
