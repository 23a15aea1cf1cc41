/*
 * Names the localization keys behind the shop's toasts and texts, so that the window code looks a
 * text up by constant rather than by a repeated literal. ASK_PURCHASE and PURCHASED are filled in
 * with the item's localized name, while the other texts are shown without arguments.
 */
#pragma once

#include <string_view>

namespace game::shop_messages {

// Localization keys of the shop's toasts and texts.
inline constexpr std::string_view SKIN_STORE_FAILED = "skin_store_failed";
inline constexpr std::string_view WEAPON_STORE_FAILED = "weapon_store_failed";
inline constexpr std::string_view TRAP_STORE_FAILED = "trap_store_failed";
inline constexpr std::string_view MISCELL_STORE_FAILED = "miscellaneous_store_failed";
inline constexpr std::string_view ASK_PURCHASE = "ask_purchase";
inline constexpr std::string_view PURCHASED = "purchased";
inline constexpr std::string_view NOT_IN_SHOP = "not_in_shop";
inline constexpr std::string_view EXCHANGED = "exchanged";
inline constexpr std::string_view EXCHANGE_FAILED = "exchange_failed";
inline constexpr std::string_view SHOP_LOADING_WAIT = "shop_loading_wait";
inline constexpr std::string_view SHOP_LOADING_RETRY = "shop_loading_retry";
inline constexpr std::string_view RENAMED = "renamed";

}  // namespace game::shop_messages
