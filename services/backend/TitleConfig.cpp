/*
 * Reads the title and deployment JSON files into one TitleConfig and looks up its currencies,
 * items and statistics. Load passes values through Reader, whose failed checks throw, so a caller
 * gets a complete configuration or none. The order of the sections matters: currencies come before
 * the items priced in them, and items before the stores, initial items and script grants that name
 * them. The two signing keys are left unset here.
 */
#include "services/backend/TitleConfig.h"

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace services::backend {
namespace {

using nlohmann::json;

// Checked access to the JSON of one file. The `where` arguments only word the error message,
// giving the place of the value inside the file.
struct Reader {
  std::string file;

  // Being noreturn, it lets the checks go on without an else, and lets ParseAggregation end on it
  // without returning a value.
  [[noreturn]] void Fail(const std::string& what) const { throw std::runtime_error(file + ": " + what); }

  json Parse(const std::filesystem::path& path) const {
    std::ifstream in(path);
    if (!in.is_open()) Fail("cannot be opened");
    // The false turns off the parser's own exceptions: malformed text gives a discarded value,
    // which is then reported with the file name like other errors.
    json data = json::parse(in, nullptr, false);
    if (data.is_discarded() || !data.is_object()) Fail("is not a JSON object");
    return data;
  }
  // The result refers into `object`, so the parsed document must outlive it. On a value that is
  // not an object, find gives end(), so a bare 5 in a list is reported as lacking the field.
  const json& Field(const json& object, const char* name, const std::string& where) const {
    auto it = object.find(name);
    if (it == object.end()) Fail(where + " lacks \"" + name + "\"");
    return *it;
  }
  std::string String(const json& value, const std::string& where) const {
    if (!value.is_string() || value.get<std::string>().empty()) Fail(where + " must be a non-empty string");
    return value.get<std::string>();
  }
  // Both bounds are inclusive. 5.0 and "5" are refused, as neither is stored as an integer. A
  // number above INT64_MAX turns negative in the conversion and fails the lower bound, which holds
  // as long as callers pass a min of 0 or more.
  std::int64_t Integer(const json& value, const std::string& where, std::int64_t min, std::int64_t max) const {
    if (!value.is_number_integer()) Fail(where + " must be an integer");
    const auto number = value.get<std::int64_t>();
    if (number < min || number > max) {
      Fail(where + " must lie in " + std::to_string(min) + ".." + std::to_string(max));
    }
    return number;
  }
  // The fallback stands in only for a missing field; one that is present but null fails.
  bool Bool(const json& object, const char* name, bool fallback, const std::string& where) const {
    auto it = object.find(name);
    if (it == object.end()) return fallback;
    if (!it->is_boolean()) Fail(where + "." + name + " must be true or false");
    return it->get<bool>();
  }
  // An empty array is accepted, but an empty string inside it is not, because entries go through
  // String.
  std::vector<std::string> Strings(const json& value, const std::string& where) const {
    if (!value.is_array()) Fail(where + " must be an array of strings");
    std::vector<std::string> out;
    for (const json& entry : value) out.push_back(String(entry, where + " entry"));
    return out;
  }
};

Aggregation ParseAggregation(const Reader& r, const json& value, const std::string& where) {
  const std::string text = r.String(value, where);
  if (text == "last") return Aggregation::Last;
  if (text == "max") return Aggregation::Max;
  if (text == "sum") return Aggregation::Sum;
  r.Fail(where + " must be \"last\", \"max\" or \"sum\"");
}

std::filesystem::path AssetDir() {
  // A variable that is set but empty counts as unset, so the paths do not become relative to the
  // working directory.
  if (const char* dir = std::getenv("NINJA_ASSET_DIR"); dir != nullptr && *dir != '\0') return dir;
  return NINJA_DEFAULT_ASSET_DIR;
}

}  // namespace

// The pointer refers into the vector, so adding a currency may invalidate it; use it before the
// list changes.
const CurrencyConfig* TitleConfig::FindCurrency(const std::string& code) const {
  for (const CurrencyConfig& c : currencies) {
    if (c.code == code) return &c;
  }
  return nullptr;
}

const ItemConfig* TitleConfig::FindItem(const std::string& itemId) const {
  auto it = items.find(itemId);
  return it == items.end() ? nullptr : &it->second;
}

const StatisticConfig* TitleConfig::FindStatistic(const std::string& name) const {
  for (const StatisticConfig& s : statistics) {
    if (s.name == name) return &s;
  }
  return nullptr;
}

std::filesystem::path TitleConfig::DefaultTitleFile() { return AssetDir() / "config" / "title.json"; }
std::filesystem::path TitleConfig::DefaultDeploymentFile() { return AssetDir() / "config" / "deployment.json"; }

TitleConfig TitleConfig::Load(const std::filesystem::path& titleFile, const std::filesystem::path& deploymentFile) {
  TitleConfig config;
  {
    // This reader lives in its own block so that its errors name the deployment file, and those
    // below name the title file.
    Reader r{deploymentFile.string()};
    const json data = r.Parse(deploymentFile);
    config.sentinelId = r.String(r.Field(data, "endPlayerId", "the file"), "endPlayerId");
  }

  Reader r{titleFile.string()};
  const json data = r.Parse(titleFile);
  if (r.Integer(r.Field(data, "format", "the file"), "format", 1, 1) != 1) r.Fail("unknown format");

  for (const json& entry : r.Field(data, "currencies", "the file")) {
    CurrencyConfig currency;
    currency.code = r.String(r.Field(entry, "code", "a currency"), "currency code");
    const std::string where = "currency " + currency.code;
    currency.initial = r.Integer(r.Field(entry, "initial", where), where + ".initial", 0, INT32_MAX);
    currency.maxAddPerCall = r.Integer(r.Field(entry, "maxAddPerCall", where), where + ".maxAddPerCall", 0, INT32_MAX);
    // The check must precede push_back, or the currency would find itself.
    if (config.FindCurrency(currency.code) != nullptr) r.Fail(where + " is listed twice");
    config.currencies.push_back(currency);
  }

  const json& items = r.Field(data, "items", "the file");
  if (!items.is_object()) r.Fail("items must be an object of item id -> item");
  for (const auto& [itemId, entry] : items.items()) {
    const std::string where = "item " + itemId;
    ItemConfig item;
    item.itemId = itemId;
    const json& prices = r.Field(entry, "prices", where);
    if (!prices.is_object() || prices.empty()) r.Fail(where + ".prices must be a non-empty object");
    for (const auto& [code, price] : prices.items()) {
      // FindCurrency sees what the loop above has stored, so a price in a currency the file does
      // not define stops the load.
      if (config.FindCurrency(code) == nullptr) r.Fail(where + " is priced in the unknown currency " + code);
      // The upper bound makes the narrowing cast lossless. A price of 0 is allowed.
      item.prices[code] = static_cast<std::uint32_t>(r.Integer(price, where + ".prices." + code, 0, UINT32_MAX));
    }
    item.consumable = r.Bool(entry, "consumable", false, where);
    item.rename = r.Bool(entry, "rename", false, where);
    // Grants are optional, and without them the map stays empty. Calling find directly is fine
    // because Field has already shown that the entry is an object with prices.
    if (auto grants = entry.find("grants"); grants != entry.end()) {
      if (!grants->is_object()) r.Fail(where + ".grants must be an object");
      for (const auto& [code, amount] : grants->items()) {
        if (config.FindCurrency(code) == nullptr) r.Fail(where + " grants the unknown currency " + code);
        item.grants[code] = r.Integer(amount, where + ".grants." + code, 0, INT32_MAX);
      }
    }
    // A rename or a currency grant takes effect with the purchase, so such an item may not be a
    // durable one. As consumable defaults to false, an item with "grants": {"X": 100} and no
    // "consumable": true is refused.
    if ((item.rename || !item.grants.empty()) && !item.consumable) r.Fail(where + " must be consumable");
    config.items[itemId] = item;
  }

  const json& stores = r.Field(data, "stores", "the file");
  if (!stores.is_object()) r.Fail("stores must be an object of store -> item ids");
  for (const auto& [storeId, list] : stores.items()) {
    auto ids = r.Strings(list, "store " + storeId);
    for (const std::string& id : ids) {
      if (config.FindItem(id) == nullptr) r.Fail("store " + storeId + " lists the unknown item " + id);
    }
    // Moved only after the loop has checked each id; the order in the file is kept as the store
    // order.
    config.stores[storeId] = std::move(ids);
  }

  config.initialItems = r.Strings(r.Field(data, "initialItems", "the file"), "initialItems");
  for (const std::string& id : config.initialItems) {
    const ItemConfig* item = config.FindItem(id);
    // Consumables are not kept in the inventory, so they cannot be something a new account starts
    // out owning.
    if (item == nullptr || item->consumable) r.Fail("initialItems: " + id + " is not a durable catalog item");
  }

  for (const json& entry : r.Field(data, "statistics", "the file")) {
    StatisticConfig statistic;
    statistic.name = r.String(r.Field(entry, "name", "a statistic"), "statistic name");
    const std::string where = "statistic " + statistic.name;
    statistic.aggregation = ParseAggregation(r, r.Field(entry, "aggregation", where), where + ".aggregation");
    statistic.sentinel = r.Bool(entry, "sentinel", false, where);
    // Without the field the width stays 1, a bucket per value. A given width runs from 1 to 1 <<
    // 20, which is 1048576; zero is ruled out because values are divided into buckets of this
    // size.
    if (auto width = entry.find("bucketWidth"); width != entry.end()) {
      statistic.bucketWidth = r.Integer(*width, where + ".bucketWidth", 1, 1 << 20);
    }
    if (config.FindStatistic(statistic.name) != nullptr) r.Fail(where + " is listed twice");
    config.statistics.push_back(statistic);
  }
  config.maxStatisticsPerUpdate = static_cast<std::size_t>(
      r.Integer(r.Field(data, "maxStatisticsPerUpdate", "the file"), "maxStatisticsPerUpdate", 1, 100));

  const json& titleData = r.Field(data, "titleData", "the file");
  if (!titleData.is_object()) r.Fail("titleData must be an object of strings");
  // String refuses empty values, so a key with no text has to be left out of the file.
  for (const auto& [key, value] : titleData.items()) config.titleData[key] = r.String(value, "titleData." + key);

  const json& scripts = r.Field(data, "scripts", "the file");
  const json& receiveItem = r.Field(scripts, "receiveItem", "scripts");
  // These grants follow the same rule as the initial items: known to the catalog and not
  // consumable. They go into a set, so an id listed twice counts once.
  for (const std::string& id :
       r.Strings(r.Field(receiveItem, "grants", "scripts.receiveItem"), "scripts.receiveItem.grants")) {
    const ItemConfig* item = config.FindItem(id);
    if (item == nullptr || item->consumable)
      r.Fail("scripts.receiveItem.grants: " + id + " is not a durable catalog item");
    config.receiveItemGrants.insert(id);
  }

  // An empty accounts list passes, but the field itself must be there.
  for (const json& entry : r.Field(data, "reservedNames", "the file")) {
    ReservedName reserved;
    reserved.name = r.String(r.Field(entry, "name", "a reserved name"), "reserved name");
    reserved.accounts =
        r.Strings(r.Field(entry, "accounts", "reserved name " + reserved.name), "reserved name accounts");
    config.reservedNames.push_back(std::move(reserved));
  }

  const json& userData = r.Field(data, "userData", "the file");
  for (const std::string& key : r.Strings(r.Field(userData, "readOnlyKeys", "userData"), "userData.readOnlyKeys")) {
    config.readOnlyUserDataKeys.insert(key);
  }
  // The lower bound of 1 on this and the next two limits keeps a negative number from becoming a
  // huge size_t in the cast.
  config.maxUserDataKeys =
      static_cast<std::size_t>(r.Integer(r.Field(userData, "maxKeys", "userData"), "userData.maxKeys", 1, 1000));
  config.maxUserDataKeyLength = static_cast<std::size_t>(
      r.Integer(r.Field(userData, "maxKeyLength", "userData"), "userData.maxKeyLength", 1, 256));
  config.maxUserDataValueLength = static_cast<std::size_t>(
      r.Integer(r.Field(userData, "maxValueLength", "userData"), "userData.maxValueLength", 1, 65536));

  const json& sessions = r.Field(data, "sessions", "the file");
  // From one minute to 30 days, which is 2592000 seconds.
  config.ticketLifetimeSeconds = r.Integer(r.Field(sessions, "ticketLifetimeSeconds", "sessions"),
                                           "sessions.ticketLifetimeSeconds", 60, 30 * 86400);
  config.authorizationCodeLifetimeSeconds = r.Integer(r.Field(sessions, "authorizationCodeLifetimeSeconds", "sessions"),
                                                      "sessions.authorizationCodeLifetimeSeconds", 10, 3600);
  // Read from the top level of the file, not from "sessions"; a file without it leaves this
  // sign-in on.
  config.customIdSignIn = r.Bool(data, "customIdSignIn", true, "the file");

  const json& sentinel = r.Field(data, "sentinel", "the file");
  // Only the display name comes from the title file; the sentinel's id was read from the
  // deployment file above.
  config.sentinelDisplayName = r.String(r.Field(sentinel, "displayName", "sentinel"), "sentinel.displayName");
  return config;
}

}  // namespace services::backend
