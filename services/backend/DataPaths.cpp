/*
 * Composes the default database path; the file itself is not touched.
 */
#include "services/backend/DataPaths.h"

namespace services::backend {

std::filesystem::path DefaultDatabaseFile() { return UserDataDirectory() / "backend.sqlite"; }

}  // namespace services::backend
