#pragma once

#include <string>
#include <vector>

#include "services/backend/Database.h"

namespace services::backend {

// The tables, as DDL statements for one dialect. Both dialects have the same tables, columns
// and constraints; only the auto-numbered keys are spelled differently.
struct Schema {
  static constexpr int VERSION = 1;
  static std::vector<std::string> Statements(SqlDialect dialect);
};

}  // namespace services::backend
