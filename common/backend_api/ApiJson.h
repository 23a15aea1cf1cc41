#pragma once

#include <nlohmann/json.hpp>
#include <vector>

#include "common/backend_api/ApiTypes.h"

namespace common::backend_api {

// Statistics as the client sends its updates and the server answers with them:
// [{"name": N, "value": V}, ...]. Each side reads them with its own checks.
nlohmann::json StatisticList(const std::vector<StatisticValue>& values);

}  // namespace common::backend_api
