#pragma once

#include <ostream>

#include "services/backend/ServerCommandLine.h"
#include "services/backend/Store.h"

namespace services::backend {

// Runs one administration command of the command line on a prepared store and prints its
// result. Returns the exit code: 0 done, 1 refused (the reason on `err`).
int RunAdminCommand(const ServerCommandLine& line, Store& store, std::ostream& out, std::ostream& err);

}  // namespace services::backend
