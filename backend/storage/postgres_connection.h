#pragma once
#include <memory>
#include <string>

#include "storage/sql_connection.h"

namespace rb {

// Connects to a PostgreSQL server by a libpq connection address (postgresql://...).
std::unique_ptr<SqlConnection> OpenPostgres(const std::string& url);

}  // namespace rb
