#pragma once
#include "storage/sql_connection.h"

namespace rb {

// Brings a database up to the newest schema, one numbered migration at a time, each in its own
// transaction; the same migrations serve both back ends. Throws SqlError.
void Migrate(SqlConnection& db);
// The schema version the code expects.
int SchemaVersion();

}  // namespace rb
