#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include "services/backend/TitleConfig.h"
#include "tests/support/backend/BackendTestServer.h"

namespace services::backend::testing {

inline std::string StorageName(const ::testing::TestParamInfo<Storage>& info) {
  return info.param == Storage::Sqlite ? "Sqlite" : "Postgres";
}

// Parameterised over the two databases; the PostgreSQL half is skipped, saying so, when the
// run has no PostgreSQL server.
class BackendApiTest : public ::testing::TestWithParam<Storage> {
 protected:
  void SetUp() override {
    if (GetParam() == Storage::Postgres && PostgresUnderTest().empty()) {
      GTEST_SKIP() << "NINJA_TEST_POSTGRES is not set: no PostgreSQL server for this run";
    }
    server = std::make_unique<BackendTestServer>(GetParam(), Config());
  }
  // Tests that need another configuration override this.
  virtual TitleConfig Config() { return ShippedConfig(); }

  // Gives the account money through the administration path (the API caps additions).
  void Fund(const std::string& playerId, std::int64_t gold, std::int64_t silver) {
    while (gold > 0) {
      const std::int64_t step = std::min<std::int64_t>(gold, 1000);
      server->GetStore().AddCurrency(playerId, "GD", step);
      gold -= step;
    }
    while (silver > 0) {
      const std::int64_t step = std::min<std::int64_t>(silver, 500);
      server->GetStore().AddCurrency(playerId, "SV", step);
      silver -= step;
    }
  }

  std::unique_ptr<BackendTestServer> server;
};

}  // namespace services::backend::testing
