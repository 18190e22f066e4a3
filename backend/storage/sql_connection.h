#pragma once
// One connection to a database, as the storage layer needs it: statements with numbered
// parameters ($1, $2, ...) bound as values, never spliced into the text, and rows of texts.
// Both back ends speak the same SQL; the few words where their dialects differ come from
// `Dialect`.
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace rb {

using SqlValue = std::optional<std::string>;  // nothing = NULL
using SqlRow = std::vector<SqlValue>;

struct SqlError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

enum class Dialect { SQLite, PostgreSQL };

class SqlConnection {
 public:
  virtual ~SqlConnection() = default;
  virtual Dialect Kind() const = 0;
  // Runs one statement; returns the number of rows it changed. Throws SqlError.
  virtual long Exec(const std::string& sql, const std::vector<SqlValue>& params = {}) = 0;
  // Runs one statement and returns its rows (each column as text, NULL as nothing).
  virtual std::vector<SqlRow> Query(const std::string& sql, const std::vector<SqlValue>& params = {}) = 0;
  // True when the connection still works (a PostgreSQL server may have gone away).
  virtual bool Healthy() = 0;
};

}  // namespace rb
