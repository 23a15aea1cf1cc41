#pragma once

// The backend's HTTP API by name: every route and every field of a request or an answer, as
// the client sends and reads them and the server reads and answers them (docs/backend.md).

namespace common::backend_api {

namespace route {
inline constexpr const char* HEALTH = "/v1/health";  // GET; every other route is POST
inline constexpr const char* DEVICE_CODE = "/v1/device/code";
inline constexpr const char* LOGIN_CODE = "/v1/login/code";
inline constexpr const char* LOGIN_CUSTOM = "/v1/login/custom";
inline constexpr const char* LOGOUT = "/v1/logout";
inline constexpr const char* TITLE_DATA = "/v1/title-data";
inline constexpr const char* PROFILE = "/v1/profile";
inline constexpr const char* DISPLAY_NAME = "/v1/profile/display-name";
inline constexpr const char* ACCOUNT_LOOKUP = "/v1/accounts/lookup";
inline constexpr const char* USER_DATA_GET = "/v1/user-data/get";
inline constexpr const char* USER_DATA_UPDATE = "/v1/user-data/update";
inline constexpr const char* INVENTORY = "/v1/inventory";
inline constexpr const char* STORE = "/v1/store";
inline constexpr const char* PURCHASE = "/v1/purchase";
inline constexpr const char* CURRENCY_ADD = "/v1/currency/add";
inline constexpr const char* CURRENCY_SUBTRACT = "/v1/currency/subtract";
inline constexpr const char* SCRIPTS = "/v1/scripts/";  // followed by the script's name
inline constexpr const char* STATISTICS_UPDATE = "/v1/statistics/update";
inline constexpr const char* STATISTICS_GET = "/v1/statistics/get";
inline constexpr const char* LEADERBOARD = "/v1/leaderboard";
inline constexpr const char* LEADERBOARD_AROUND = "/v1/leaderboard/around";
inline constexpr const char* ROOM_TICKET = "/v1/room-ticket";  // answers ROOM_TICKET, DISPLAY_NAME, EXPIRES_AT
}  // namespace route

namespace script {
inline constexpr const char* RECEIVE_ITEM = "receiveItem";  // args: {id}
}  // namespace script

namespace field {
// Sign-in.
inline constexpr const char* DEVICE_ID = "deviceId";
inline constexpr const char* DEVICE_SECRET = "deviceSecret";
inline constexpr const char* CODE = "code";
inline constexpr const char* CUSTOM_ID = "customId";
inline constexpr const char* CREATE_ACCOUNT = "createAccount";
inline constexpr const char* SESSION_TICKET = "sessionTicket";
inline constexpr const char* NEWLY_CREATED = "newlyCreated";
inline constexpr const char* EXPIRES_AT = "expiresAt";  // seconds since 1970
// Room tickets: the signed text the room server checks (common/room_tickets).
inline constexpr const char* ROOM_TICKET = "roomTicket";
// Accounts and data.
inline constexpr const char* PLAYER_ID = "playerId";
inline constexpr const char* DISPLAY_NAME = "displayName";
inline constexpr const char* DATA = "data";
inline constexpr const char* KEYS = "keys";
// Money and goods.
inline constexpr const char* PURCHASE = "purchase";
inline constexpr const char* ITEM_ID = "itemId";
inline constexpr const char* STORE_ID = "storeId";
inline constexpr const char* CURRENCY = "currency";
inline constexpr const char* PRICE = "price";
inline constexpr const char* PRICES = "prices";
inline constexpr const char* ITEMS = "items";
inline constexpr const char* BALANCES = "balances";
inline constexpr const char* BALANCE = "balance";
inline constexpr const char* AMOUNT = "amount";
// Scripts.
inline constexpr const char* ARGS = "args";
inline constexpr const char* RESULT = "result";
inline constexpr const char* ID = "id";
inline constexpr const char* GRANTED = "granted";
// Statistics and leaderboards.
inline constexpr const char* STATISTICS = "statistics";
inline constexpr const char* NAMES = "names";
inline constexpr const char* NAME = "name";
inline constexpr const char* VALUE = "value";
inline constexpr const char* STATISTIC = "statistic";
inline constexpr const char* START = "start";
inline constexpr const char* MAX = "max";
inline constexpr const char* ROWS = "rows";
inline constexpr const char* POSITION = "position";
// Error answers and the health check.
inline constexpr const char* ERROR = "error";
inline constexpr const char* KIND = "kind";
inline constexpr const char* MESSAGE = "message";
inline constexpr const char* STATUS = "status";
}  // namespace field

}  // namespace common::backend_api
