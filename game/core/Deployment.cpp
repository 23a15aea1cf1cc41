/*
 * Reads the deployment settings from a JSON file into a struct of strings. Values loads the file
 * on its first call and keeps the result; Load fetches the text and Parse interprets it. Problems
 * are logged and leave strings empty, so callers must expect empty values.
 */
#include "game/core/Deployment.h"

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "engine/base/AssetDirectory.h"
#include "engine/base/Log.h"

namespace game {
namespace {

Deployment Load() {
  const auto file = engine::AssetDirectory() / "config" / "deployment.json";
  std::ifstream in(file, std::ios::binary);
  if (!in.is_open()) {
    engine::Log::Error("Deployment settings " + file.string() + " are missing or not a JSON object");
    return {};
  }
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return Deployment::Parse(text, file.string());
}

}  // namespace

Deployment Deployment::Parse(std::string_view text, const std::string& source) {
  Deployment values;
  // The last argument turns exceptions off: malformed text yields a discarded value, which the
  // next check catches.
  const nlohmann::json data = nlohmann::json::parse(text, nullptr, false);
  if (data.is_discarded() || !data.is_object()) {
    engine::Log::Error("Deployment settings " + source + " are missing or not a JSON object");
    return values;
  }
  // A value of another type, such as a number, counts as missing; the remaining keys are still
  // read.
  const auto read = [&](const char* key, std::string& value) {
    if (auto it = data.find(key); it != data.end() && it->is_string())
      value = it->get<std::string>();
    else
      engine::Log::Error("Deployment settings " + source + " lack the string \"" + key + "\"");
  };
  read("endPlayerId", values.endPlayerId);
  read("unrankedPlayerId", values.unrankedPlayerId);
  read("storePageUrl", values.storePageUrl);
  read("communityUrl", values.communityUrl);
  read("homepageUrl", values.homepageUrl);
  read("privacyUrl", values.privacyUrl);
  read("bannerAdUnit", values.bannerAdUnit);
  read("interstitialAdUnit", values.interstitialAdUnit);
  read("rewardedAdUnit", values.rewardedAdUnit);
  return values;
}

const Deployment& Deployment::Values() {
  // The static is initialised once, even with concurrent first calls, so later edits to the file
  // need a restart.
  static const Deployment values = Load();
  return values;
}

}  // namespace game
