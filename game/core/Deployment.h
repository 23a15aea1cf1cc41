#pragma once

#include <string>
#include <string_view>

namespace game {

// Values of the deployment the game is built for, read once from
// assets/config/deployment.json (shared with the services' configuration).
struct Deployment {
  std::string endPlayerId;       // backend id of the sentinel account ending stage leaderboards
  std::string unrankedPlayerId;  // backend id of the account the score board lists as unranked
  std::string storePageUrl;      // the game's page in the app store (update window, share text)
  std::string communityUrl;      // the community page (rank windows, settings)
  std::string homepageUrl;       // the game's web page (settings)
  std::string privacyUrl;        // the privacy policy (settings)
  std::string bannerAdUnit;      // advertising unit ids, one per kind
  std::string interstitialAdUnit;
  std::string rewardedAdUnit;

  // A missing or damaged file, or a missing value, leaves that value empty and writes an
  // error line.
  static const Deployment& Values();

  // The values in `text`, the contents of the file named `source` (for the error lines), with
  // the same rules; never throws.
  static Deployment Parse(std::string_view text, const std::string& source);
};

}  // namespace game
