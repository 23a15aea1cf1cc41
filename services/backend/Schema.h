#pragma once

#include <string>
#include <vector>

#include "services/backend/Database.h"

namespace services::backend {

// The tables, as DDL statements for one dialect. Both dialects have the same tables, columns
// and constraints; only the auto-numbered keys are spelled differently.
struct Schema {
  // 2: name_skeleton on accounts and reserved_names. 3: matches and match_settlements.
  static constexpr int VERSION = 3;
  static std::vector<std::string> Statements(SqlDialect dialect);
  // Brings a database of an older version up to VERSION, or makes the tables of an empty one,
  // inside the caller's transaction. Derived columns are left NULL for the store to fill.
  static void Apply(SqlSession& session, SqlDialect dialect);
};

}  // namespace services::backend
