#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "common/room_tickets/RoomTicket.h"

namespace services::backend {

// How a statistic update combines with the stored value.
enum class Aggregation { Last, Max, Sum };

struct CurrencyConfig {
  std::string code;
  std::int64_t initial = 0;
  std::int64_t maxAddPerCall = 0;  // the largest single reward the game pays in it
};

struct ItemConfig {
  std::string itemId;
  std::map<std::string, std::uint32_t> prices;  // currency code -> price
  bool consumable = false;                      // not kept in the inventory (bought any number of times)
  std::map<std::string, std::int64_t> grants;   // currency added by the same purchase
  bool rename = false;                          // bought only together with a display-name change
};

struct StatisticConfig {
  std::string name;
  Aggregation aggregation = Aggregation::Last;
  bool sentinel = false;  // the sentinel account holds the lowest value on it
  // Leaderboard positions are counted per bucket of this many values, so a position costs
  // a sum over buckets plus a count inside one bucket instead of a count over the board.
  std::int64_t bucketWidth = 1;
};

struct ReservedName {
  std::string name;
  std::vector<std::string> accounts;  // the only accounts that may take it
};

// The title's configuration (assets/config/title.json), plus the sentinel account id, which
// comes from the deployment settings (assets/config/deployment.json) so it has one source,
// and the room-ticket and service keys, which the program reads from the files its command line
// names.
struct TitleConfig {
  static constexpr std::int64_t SENTINEL_VALUE = INT32_MIN;  // below every real entry

  std::vector<CurrencyConfig> currencies;
  std::map<std::string, ItemConfig> items;                 // the catalog
  std::map<std::string, std::vector<std::string>> stores;  // store -> item ids, in store order
  std::vector<std::string> initialItems;                   // granted to every new account
  std::vector<StatisticConfig> statistics;
  std::size_t maxStatisticsPerUpdate = 10;
  std::map<std::string, std::string> titleData;
  std::set<std::string> receiveItemGrants;  // what "receiveItem" may grant
  std::vector<ReservedName> reservedNames;
  std::set<std::string> readOnlyUserDataKeys;  // only the admin tool writes them
  std::size_t maxUserDataKeys = 50, maxUserDataKeyLength = 64, maxUserDataValueLength = 1024;
  std::int64_t ticketLifetimeSeconds = 86400;
  std::int64_t authorizationCodeLifetimeSeconds = 300;
  bool customIdSignIn = true;
  std::string sentinelId;
  std::string sentinelDisplayName = "END";
  // Signs the tickets the room server admits players with (LoadRoomTicketKey); none: online
  // play is not configured and room tickets are refused.
  std::optional<room_tickets::TicketKey> roomTicketKey;
  // Signs the room server's calls (match settlements and records, LoadServiceKey); none: those
  // calls are refused with NotConfigured.
  std::optional<room_tickets::TicketKey> serviceKey;

  const CurrencyConfig* FindCurrency(const std::string& code) const;
  const ItemConfig* FindItem(const std::string& itemId) const;
  const StatisticConfig* FindStatistic(const std::string& name) const;

  // Reads both files. Throws std::runtime_error naming the file and the field on any error.
  static TitleConfig Load(const std::filesystem::path& titleFile, const std::filesystem::path& deploymentFile);
  // assets/config/title.json and deployment.json under NINJA_ASSET_DIR, else the source tree's assets.
  static std::filesystem::path DefaultTitleFile();
  static std::filesystem::path DefaultDeploymentFile();
};

}  // namespace services::backend
