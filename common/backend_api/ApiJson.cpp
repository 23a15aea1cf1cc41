/*
 * Builds one object per statistic, keeping the input's order and any duplicate names.
 */
#include "common/backend_api/ApiJson.h"

#include "common/backend_api/ApiNames.h"

namespace common::backend_api {

nlohmann::json StatisticList(const std::vector<StatisticValue>& values) {
  // Starting from an explicit array makes empty input give [] instead of null.
  nlohmann::json list = nlohmann::json::array();
  for (const StatisticValue& value : values) list.push_back({{field::NAME, value.name}, {field::VALUE, value.value}});
  return list;
}

}  // namespace common::backend_api
