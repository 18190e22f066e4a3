/*
 * Runs SQL on one PostgreSQL connection through libpq. OpenPostgres connects and hands over an
 * owning object; Exec and Query both go through Run, which returns a good result or throws
 * SqlError. Values travel as text in both directions, with SQL NULL as an empty SqlValue.
 */
#include "storage/postgres_connection.h"

#include <libpq-fe.h>

#include <cstdlib>

namespace rb {
namespace {

class PostgresConnection final : public SqlConnection {
 public:
  explicit PostgresConnection(PGconn* conn) : conn_(conn) {}
  ~PostgresConnection() override { PQfinish(conn_); }

  Dialect Kind() const override { return Dialect::PostgreSQL; }

  long Exec(const std::string& sql, const std::vector<SqlValue>& params) override {
    PGresult* result = Run(sql, params);
    const char* changed = PQcmdTuples(result);
    // PQcmdTuples gives an empty string for statements without a row count, such as SET; those
    // return 0.
    const long count = (changed && *changed) ? std::strtol(changed, nullptr, 10) : 0;
    PQclear(result);
    return count;
  }

  std::vector<SqlRow> Query(const std::string& sql, const std::vector<SqlValue>& params) override {
    PGresult* result = Run(sql, params);
    std::vector<SqlRow> rows;
    const int count = PQntuples(result);
    const int columns = PQnfields(result);
    for (int r = 0; r < count; ++r) {
      SqlRow row;
      for (int c = 0; c < columns; ++c) {
        // NULL needs its own test, because PQgetvalue returns an empty string for it as well.
        if (PQgetisnull(result, r, c)) row.emplace_back();
        else row.emplace_back(std::string(PQgetvalue(result, r, c), static_cast<size_t>(PQgetlength(result, r, c))));
      }
      rows.push_back(std::move(row));
    }
    PQclear(result);
    return rows;
  }

  bool Healthy() override {
    // PQstatus reports what libpq last saw and sends nothing to the server. PQreset reconnects
    // with the same parameters.
    if (PQstatus(conn_) == CONNECTION_OK) return true;
    PQreset(conn_);
    return PQstatus(conn_) == CONNECTION_OK;
  }

 private:
  // The caller owns the returned result and must PQclear it; on failure it is cleared here before
  // the throw. The pointers in values borrow from params, which outlive the call.
  PGresult* Run(const std::string& sql, const std::vector<SqlValue>& params) {
    std::vector<const char*> values;
    values.reserve(params.size());
    for (const auto& p : params) values.push_back(p ? p->c_str() : nullptr);
    PGresult* result = PQexecParams(conn_, sql.c_str(), static_cast<int>(params.size()), nullptr,
                                    values.data(), nullptr, nullptr, 0);
    const ExecStatusType status = PQresultStatus(result);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
      std::string why = PQresultErrorMessage(result);
      PQclear(result);
      while (!why.empty() && (why.back() == '\n' || why.back() == ' ')) why.pop_back();
      throw SqlError("postgresql: " + why);
    }
    return result;
  }

  PGconn* conn_;
};

}  // namespace

std::unique_ptr<SqlConnection> OpenPostgres(const std::string& url) {
  PGconn* conn = PQconnectdb(url.c_str());
  // PQconnectdb returns a null pointer when memory runs out; PQstatus reports that as a bad
  // connection and PQfinish accepts it.
  if (PQstatus(conn) != CONNECTION_OK) {
    std::string why = conn ? PQerrorMessage(conn) : "out of memory";
    PQfinish(conn);
    while (!why.empty() && (why.back() == '\n' || why.back() == ' ')) why.pop_back();
    // The address may carry a password: it is not repeated in the message.
    throw SqlError("cannot connect to PostgreSQL: " + why);
  }
  // Ownership passes to the object first, so the connection is closed if the Exec below throws.
  std::unique_ptr<SqlConnection> connection = std::make_unique<PostgresConnection>(conn);
  connection->Exec("SET client_min_messages TO warning");
  return connection;
}

}  // namespace rb
