#pragma once
// A fresh database on the throwaway PostgreSQL that tools/run_tests.sh starts, for the backend
// tests.
#include <libpq-fe.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace rbtest {

// Where tools/run_tests.sh started a throwaway PostgreSQL: the folder of its socket.
inline const char* PostgresHost() { return std::getenv("ROWBREAKER_TEST_PG_HOST"); }

// Creates a fresh database on the test PostgreSQL and returns its address.
inline std::string FreshPostgresDatabase() {
  static std::atomic<int> counter{0};
  const std::string host = PostgresHost();
  const std::string name = "rbtest_" + std::to_string(::getpid()) + "_" + std::to_string(++counter);
  const std::string admin = "host=" + host + " user=postgres dbname=postgres";
  PGconn* conn = PQconnectdb(admin.c_str());
  if (PQstatus(conn) != CONNECTION_OK) {
    std::fprintf(stderr, "cannot reach the test PostgreSQL: %s\n", PQerrorMessage(conn));
    PQfinish(conn);
    return "";
  }
  PQclear(PQexec(conn, ("DROP DATABASE IF EXISTS " + name).c_str()));
  PGresult* r = PQexec(conn, ("CREATE DATABASE " + name).c_str());
  const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
  PQclear(r);
  PQfinish(conn);
  return ok ? "postgresql:///" + name + "?host=" + host + "&user=postgres" : "";
}

}  // namespace rbtest
