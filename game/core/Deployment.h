#pragma once

#include <string>

namespace game {

// Values of the deployment the game is built for, read once from
// assets/config/deployment.json (shared with the services' configuration).
struct Deployment {
  std::string endPlayerId;  // backend id of the sentinel account ending stage leaderboards

  // A missing or damaged file leaves every value empty and writes one error line.
  static const Deployment& Values();
};

}  // namespace game
