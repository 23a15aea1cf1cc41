// Any bytes as the game's deployment settings. Every value is the file's string under its key,
// or empty with one error line naming the file and the key; a file that is no JSON object
// leaves every value empty with one error line.

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "fuzz/FuzzCheck.h"
#include "game/core/Deployment.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::Log::SetStderrEnabled(false);
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> errors;
  engine::ScopedLogSink sink([&](const engine::LogRecord& record) {
    if (record.level == engine::LogLevel::Error) errors.push_back(record.text);
  });
  const game::Deployment values = game::Deployment::Parse(text, "fuzz/deployment.json");
  for (const std::string& error : errors) {
    fuzz::Require(error.find("fuzz/deployment.json") != std::string::npos, "an error line names the file");
  }

  const nlohmann::json file = nlohmann::json::parse(text, nullptr, false);
  const std::pair<const char*, const std::string*> fields[] = {
      {"endPlayerId", &values.endPlayerId},       {"unrankedPlayerId", &values.unrankedPlayerId},
      {"storePageUrl", &values.storePageUrl},     {"communityUrl", &values.communityUrl},
      {"homepageUrl", &values.homepageUrl},       {"privacyUrl", &values.privacyUrl},
      {"bannerAdUnit", &values.bannerAdUnit},     {"interstitialAdUnit", &values.interstitialAdUnit},
      {"rewardedAdUnit", &values.rewardedAdUnit},
  };
  if (file.is_discarded() || !file.is_object()) {
    fuzz::Require(errors.size() == 1, "a file that is no JSON object is reported once");
    for (const auto& [key, value] : fields) fuzz::Require(value->empty(), "a refused file gives no values");
    return 0;
  }
  std::size_t missing = 0;
  for (const auto& [key, value] : fields) {
    const auto it = file.find(key);
    if (it != file.end() && it->is_string()) {
      fuzz::Require(*value == it->get<std::string>(), "a string value is taken as it stands");
    } else {
      fuzz::Require(value->empty(), "a missing or mistyped value stays empty");
      ++missing;
    }
  }
  fuzz::Require(errors.size() == missing, "each missing or mistyped value is reported once");
  return 0;
}
