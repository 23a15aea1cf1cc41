#pragma once

#include <string_view>

namespace game::backend_messages {

// Localization keys of the backend manager's toasts (their texts are in assets/locale/ko.json).
inline constexpr std::string_view PLATFORM_SIGN_IN_FAILED = "platform_sign_in_failed";
inline constexpr std::string_view DEVICE_IDENTITY_LOST = "device_identity_lost";
inline constexpr std::string_view VERSION_CHECK_FAILED = "version_check_failed";
inline constexpr std::string_view BETA_VERSION = "beta_version";
inline constexpr std::string_view USER_DATA_FAILED = "user_data_failed";
inline constexpr std::string_view INVENTORY_FAILED = "inventory_failed";
inline constexpr std::string_view OTHER_DEVICE = "other_device";
inline constexpr std::string_view NICKNAME_TAKEN = "nickname_taken";
inline constexpr std::string_view ACCOUNT_CREATED = "account_created";
inline constexpr std::string_view ACCOUNT_CREATION_FAILED = "account_creation_failed";
inline constexpr std::string_view NAME_TAKEN = "name_taken";
inline constexpr std::string_view NAME_CHANGE_FAILED = "name_change_failed";
inline constexpr std::string_view SIGNED_OUT = "signed_out";
inline constexpr std::string_view IN_PREPARATION = "in_preparation";

inline constexpr std::string_view INVENTORY_NOT_READY = "inventory_not_ready";
inline constexpr std::string_view ALREADY_OWNED = "already_owned";
inline constexpr std::string_view ITEM_NOT_FOUND = "item_not_found";
inline constexpr std::string_view WRONG_CURRENCY = "wrong_currency";
inline constexpr std::string_view WRONG_PRICE = "wrong_price";
inline constexpr std::string_view INSUFFICIENT_FUNDS = "insufficient_funds";
inline constexpr std::string_view CONNECTION_POOR = "connection_poor";
inline constexpr std::string_view PURCHASE_UNKNOWN = "purchase_unknown";
inline constexpr std::string_view GOLD_GAINED = "gold_gained";
inline constexpr std::string_view GOLD_FAILED = "gold_failed";
inline constexpr std::string_view RECEIVE_FAILED = "receive_failed";
inline constexpr std::string_view RANK_PENALTY = "rank_penalty";
inline constexpr std::string_view SILVER_PENALTY_200 = "silver_penalty_200";
inline constexpr std::string_view SILVER_PENALTY_100 = "silver_penalty_100";

inline constexpr std::string_view BETA_NO_RECORDS = "beta_no_records";
inline constexpr std::string_view WORLD_RECORD = "world_record";
inline constexpr std::string_view PERSONAL_RECORD = "personal_record";
inline constexpr std::string_view RECORD_ACCOUNT_NOT_FOUND = "record_account_not_found";
inline constexpr std::string_view RECORD_NOT_ALLOWED = "record_not_allowed";
inline constexpr std::string_view RECORD_NAME_CONFLICT = "record_name_conflict";
inline constexpr std::string_view RECORD_LIMIT = "record_limit";
inline constexpr std::string_view RECORD_DUPLICATE = "record_duplicate";
inline constexpr std::string_view RECORD_UNKNOWN = "record_unknown";
inline constexpr std::string_view LEADERBOARD_FAILED = "leaderboard_failed";
inline constexpr std::string_view MY_RANK_FAILED = "my_rank_failed";
inline constexpr std::string_view TOTAL_RANK_FAILED = "total_rank_failed";

// The nickname rule's refusals, which the name windows toast.
inline constexpr std::string_view NICKNAME_SPECIAL_CHARACTERS = "nickname_special_characters";
inline constexpr std::string_view NICKNAME_LENGTH = "nickname_length";

}  // namespace game::backend_messages
