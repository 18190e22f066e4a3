#include "storage/sqlite_connection.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rb {
namespace {

class SqliteConnection final : public SqlConnection {
 public:
  explicit SqliteConnection(sqlite3* db) : db_(db) {}
  ~SqliteConnection() override { sqlite3_close_v2(db_); }

  Dialect Kind() const override { return Dialect::SQLite; }

  long Exec(const std::string& sql, const std::vector<SqlValue>& params) override {
    Run(sql, params, nullptr);
    // SQLite keeps this count per connection, so it must be read before another statement runs on
    // the handle. Statements other than INSERT, UPDATE and DELETE leave the earlier count in
    // place.
    return sqlite3_changes(db_);
  }

  std::vector<SqlRow> Query(const std::string& sql, const std::vector<SqlValue>& params) override {
    std::vector<SqlRow> rows;
    Run(sql, params, &rows);
    return rows;
  }

  bool Healthy() override { return true; }

 private:
  void Run(const std::string& sql, const std::vector<SqlValue>& params, std::vector<SqlRow>* rows) {
    sqlite3_stmt* stmt = nullptr;
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), static_cast<int>(sql.size()), &stmt, &tail) != SQLITE_OK)
      throw SqlError(std::string("sqlite prepare: ") + sqlite3_errmsg(db_));
    // Frees the statement on every way out, including the throws for a failed bind or step.
    struct Finalizer {
      sqlite3_stmt* s;
      ~Finalizer() { sqlite3_finalize(s); }
    } finalizer{stmt};
    // Parameters are written $1, $2, ... as in PostgreSQL; SQLite knows them by those names.
    for (size_t i = 0; i < params.size(); ++i) {
      const std::string name = "$" + std::to_string(i + 1);
      const int index = sqlite3_bind_parameter_index(stmt, name.c_str());
      // A value whose number does not occur in the text is skipped. A number used twice, as $1 in
      // UserByLogin, is one parameter and is bound once.
      if (index == 0) continue;
      const int rc = params[i] ? sqlite3_bind_text(stmt, index, params[i]->data(),
                                                   static_cast<int>(params[i]->size()), SQLITE_TRANSIENT)
                               : sqlite3_bind_null(stmt, index);
      if (rc != SQLITE_OK) throw SqlError(std::string("sqlite bind: ") + sqlite3_errmsg(db_));
    }
    for (;;) {
      const int rc = sqlite3_step(stmt);
      if (rc == SQLITE_DONE) break;
      if (rc != SQLITE_ROW) throw SqlError(std::string("sqlite step: ") + sqlite3_errmsg(db_));
      // Exec has no use for rows, but the statement must still be stepped to its end to take full
      // effect.
      if (!rows) continue;
      SqlRow row;
      const int columns = sqlite3_column_count(stmt);
      for (int c = 0; c < columns; ++c) {
        // The type is asked for before the text, because reading a number as text converts it and
        // the type is then no longer reliable.
        if (sqlite3_column_type(stmt, c) == SQLITE_NULL) {
          row.emplace_back();
        } else {
          const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
          // Taking the length from SQLite keeps zero bytes inside a text.
          row.emplace_back(std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt, c))));
        }
      }
      rows->push_back(std::move(row));
    }
  }

  sqlite3* db_;
};

}  // namespace

std::unique_ptr<SqlConnection> OpenSqlite(const std::string& path) {
  // Create the file owner-only before SQLite opens it: it holds password hashes.
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) throw SqlError("cannot open database file " + path);
  ::close(fd);
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX, nullptr) != SQLITE_OK) {
    // The message belongs to the handle, so it is copied before closing. A failed open can still
    // leave a handle that needs closing.
    const std::string why = db ? sqlite3_errmsg(db) : "out of memory";
    sqlite3_close_v2(db);
    throw SqlError("cannot open database " + path + ": " + why);
  }
  sqlite3_busy_timeout(db, 10000);
  std::unique_ptr<SqlConnection> connection = std::make_unique<SqliteConnection>(db);
  connection->Query("PRAGMA journal_mode=WAL");
  // A write the client was told succeeded survives a crash of the server or of the machine.
  connection->Exec("PRAGMA synchronous=FULL");
  // SQLite keeps this setting per connection, so each one in a pool needs it.
  connection->Exec("PRAGMA foreign_keys=ON");
  return connection;
}

}  // namespace rb
