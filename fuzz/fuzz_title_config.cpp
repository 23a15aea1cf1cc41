// Any bytes as the backend's title configuration (beside a valid deployment file) and as the
// deployment file (beside the shipped title file). Either the files load into a consistent
// configuration or the refusal is a std::runtime_error that starts with the file's name.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "fuzz/FuzzCheck.h"
#include "services/backend/TitleConfig.h"

namespace {

namespace fs = std::filesystem;
using services::backend::TitleConfig;

// A stream that failed to open yields an empty string rather than an error, so the emptiness check
// is what catches a wrong NINJA_FUZZ_ASSET_DIR.
std::string ShippedTitle() {
  std::ifstream in(fs::path(NINJA_FUZZ_ASSET_DIR) / "config" / "title.json", std::ios::binary);
  std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  fuzz::Require(!text.empty(), "the shipped title file is readable");
  return text;
}

// Rechecks the cross-references of a configuration that loaded, whatever bytes it came from:
// prices and grants must resolve to currencies, stores and initial items to catalog items. A new
// kind of reference in TitleConfig needs its own loop here, or a dangling id would pass unnoticed.
void RequireConsistent(const TitleConfig& config) {
  fuzz::Require(!config.sentinelId.empty() && !config.sentinelDisplayName.empty(), "the sentinel is named");
  for (const auto& [id, item] : config.items) {
    fuzz::Require(id == item.itemId && !item.prices.empty(), "an item is priced under its own id");
    for (const auto& [code, price] : item.prices)
      fuzz::Require(config.FindCurrency(code) != nullptr, "prices name currencies");
    for (const auto& [code, amount] : item.grants) {
      fuzz::Require(config.FindCurrency(code) != nullptr && amount >= 0, "grants name currencies");
    }
  }
  for (const auto& [store, ids] : config.stores) {
    for (const std::string& id : ids) fuzz::Require(config.FindItem(id) != nullptr, "stores list catalog items");
  }
  // The null comparison comes before consumable is read, so an unknown id is a failed check
  // instead of a null dereference.
  for (const std::string& id : config.initialItems) {
    fuzz::Require(config.FindItem(id) != nullptr && !config.FindItem(id)->consumable, "initial items are durable");
  }
  for (const auto& statistic : config.statistics) {
    fuzz::Require(!statistic.name.empty() && statistic.bucketWidth >= 1, "a statistic has a name and a bucket width");
  }
  for (const auto& currency : config.currencies) {
    fuzz::Require(!currency.code.empty() && currency.initial >= 0 && currency.maxAddPerCall >= 0,
                  "currencies are sane");
  }
  fuzz::Require(config.maxStatisticsPerUpdate >= 1 && config.maxUserDataKeys >= 1 && config.ticketLifetimeSeconds >= 60,
                "limits are in range");
}

// Loads the pair; `input` is the file the fuzzed bytes went to.
void Check(const fs::path& title, const fs::path& deployment, const fs::path& input) {
  // The std::runtime_error handler has to come first: that type derives from std::exception, so
  // the general handler would otherwise catch permitted refusals and report them as failures.
  try {
    RequireConsistent(TitleConfig::Load(title, deployment));
  } catch (const std::runtime_error& refused) {
    const std::string reason = refused.what();
    // Searching from position 0 matches only at the start. The 2 is the length of ": ", so a
    // message of just path and separator fails.
    fuzz::Require(reason.rfind(input.string() + ": ", 0) == 0 && reason.size() > input.string().size() + 2,
                  "a refusal starts with the file's name and says why");
  } catch (const std::exception& other) {
    fuzz::Require(false, std::string("only std::runtime_error leaves TitleConfig::Load, not: ") + other.what());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // These statics are written on the first call and reused by later inputs, so their names must
  // differ from the files rewritten below for each input.
  static const fs::path shippedTitle = fuzz::ScratchFolder::Write("shipped-title.json", ShippedTitle());
  static const fs::path deployment = fuzz::ScratchFolder::Write("deployment.json", "{\"endPlayerId\": \"END\"}");
  const std::string bytes(reinterpret_cast<const char*>(data), size);

  const fs::path title = fuzz::ScratchFolder::Write("title.json", bytes);
  // The third argument is the file a refusal must name; blaming the valid deployment file fails
  // the check.
  Check(title, deployment, title);
  const fs::path fuzzedDeployment = fuzz::ScratchFolder::Write("fuzzed-deployment.json", bytes);
  Check(shippedTitle, fuzzedDeployment, fuzzedDeployment);
  return 0;
}
