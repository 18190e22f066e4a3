#pragma once
#include <memory>
#include <string>

#include "storage/sql_connection.h"

namespace rb {

// Opens (creating it when missing, owner-only) an SQLite database file in WAL mode.
std::unique_ptr<SqlConnection> OpenSqlite(const std::string& path);

}  // namespace rb
