/*
 * Reads the deployment settings from a JSON file into plain strings. The first call of Values runs
 * Load and keeps the result until the program ends, so later edits to the file have no effect on a
 * running game.
 */
#include "game/core/Deployment.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/base/AssetDirectory.h"
#include "engine/base/Log.h"

namespace game {
namespace {

Deployment Load() {
  Deployment values;
  const auto file = engine::AssetDirectory() / "config" / "deployment.json";
  std::ifstream in(file);
  // With exceptions turned off, unreadable or malformed input gives a discarded value instead of a
  // throw, and the check below catches it.
  const nlohmann::json data = nlohmann::json::parse(in, nullptr, false);
  if (!in.is_open() || data.is_discarded() || !data.is_object()) {
    engine::Log::Error("Deployment settings " + file.string() + " are missing or not a JSON object");
    return values;
  }
  const auto read = [&](const char* key, std::string& value) {
    // A key whose value has another type is treated like a missing one: the number 5 is logged,
    // not converted to text.
    if (auto it = data.find(key); it != data.end() && it->is_string()) value = it->get<std::string>();
    else engine::Log::Error("Deployment settings " + file.string() + " lack the string \"" + key + "\"");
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

}  // namespace

const Deployment& Deployment::Values() {
  // A function-local static is initialised exactly once, even if several threads make the first
  // call together.
  static const Deployment values = Load();
  return values;
}

}  // namespace game
