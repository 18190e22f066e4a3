/*
 * Runs each storage operation as parameterised SQL over a fixed set of connections, lent out for
 * one call at a time. OpenStorage picks the back end from the address; SqlStorage then fills its
 * pool, notes the dialect and migrates the schema before any request can reach it. A write first
 * takes the write turn, then borrows a connection, so that on SQLite waiting writers leave the
 * connections to the readers. Rules that must hold between concurrent requests rest on single
 * statements, by unique keys or a condition in the WHERE clause, and not on a read followed by a
 * write.
 */
#include <condition_variable>
#include <mutex>

#include "storage/postgres_connection.h"
#include "storage/schema.h"
#include "storage/sql_connection.h"
#include "storage/sqlite_connection.h"
#include "storage/storage.h"

namespace rb {
namespace {

std::string Num(int64_t v) { return std::to_string(v); }
// NULL reads as 0. Text that does not start with a number makes std::stoll throw, and that is not
// an SqlError.
int64_t ToInt(const SqlValue& v) { return v ? std::stoll(*v) : 0; }

// A small pool: each request borrows a connection for the span of one storage call.
class ConnectionPool {
 public:
  // Opens all connections up front, so a failing open stops construction. The size must be at
  // least 1, since Borrow would otherwise wait forever.
  template <class Open>
  ConnectionPool(int size, Open open) {
    for (int i = 0; i < size; ++i) idle_.push_back(open());
  }

  // Owns the connection while it is out and gives it back on destruction, also when a statement
  // throws. In `pool_.Borrow()->Exec(...)` the temporary lease lives to the end of the full
  // expression, so the connection stays out until the statement is done. The pool must outlive its
  // leases.
  struct Lease {
    ConnectionPool* pool;
    std::unique_ptr<SqlConnection> connection;
    ~Lease() { pool->Return(std::move(connection)); }
    SqlConnection* operator->() { return connection.get(); }
  };

  // Blocks without a time limit until a connection is idle. A thread that holds a lease must not
  // borrow again: with a pool of one it would wait for itself.
  Lease Borrow() {
    std::unique_lock lock(mutex_);
    available_.wait(lock, [this] { return !idle_.empty(); });
    auto connection = std::move(idle_.back());
    idle_.pop_back();
    // The health check may have to reconnect, so it runs outside the lock and others can borrow
    // and return meanwhile.
    lock.unlock();
    connection->Healthy();  // reconnects a PostgreSQL connection that the server dropped
    return Lease{this, std::move(connection)};
  }

 private:
  void Return(std::unique_ptr<SqlConnection> connection) {
    {
      std::lock_guard lock(mutex_);
      idle_.push_back(std::move(connection));
    }
    // One returned connection serves one waiter, so waking one is enough.
    available_.notify_one();
  }

  std::mutex mutex_;
  std::condition_variable available_;
  std::vector<std::unique_ptr<SqlConnection>> idle_;
};

// Reads columns by position, so the indexes must follow the order of kUserColumns; a new column
// has to be added to both.
UserRow ReadUser(const SqlRow& r) {
  UserRow u;
  u.id = ToInt(r[0]);
  u.username = r[1].value_or("");
  u.email = r[2].value_or("");
  u.passwordHash = r[3].value_or("");
  u.status = static_cast<int>(ToInt(r[4]));
  u.tzMinutes = static_cast<int>(ToInt(r[5]));
  u.installationGift = static_cast<int>(ToInt(r[6]));
  return u;
}

const char* kUserColumns = "id, username, email, password_hash, status, tz_minutes, installation_gift";

// Works byte by byte. The cast to unsigned char is needed because std::tolower is undefined for
// negative values, which bytes above 127 may be as plain char.
std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

class SqlStorage final : public Storage {
 public:
  template <class Open>
  SqlStorage(int connections, Open open) : pool_(connections, open) {
    auto db = pool_.Borrow();
    // Set once here, before other threads can see the object, so WriteTurn may read it without a
    // lock.
    serialWrites_ = db->Kind() == Dialect::SQLite;
    Migrate(*db.connection);
  }

  // Inserts first and asks questions only on failure. The row starts with status 0 whatever
  // user.status says, and newId, which may be null, is written only on success.
  CreateUserResult CreateUser(const UserRow& user, int64_t now, int64_t* newId) override {
    auto turn = WriteTurn();
    auto db = pool_.Borrow();
    // The unique keys settle a race between two registrations of one name.
    const std::string nameKey = Lower(user.username), emailKey = Lower(user.email);
    try {
      auto rows = db->Query(
          "INSERT INTO users (username, username_key, email, email_key, password_hash, status, created_at)"
          " VALUES ($1, $2, $3, $4, $5, 0, $6) RETURNING id",
          {user.username, nameKey, user.email, emailKey, user.passwordHash, Num(now)});
      if (newId && !rows.empty()) *newId = ToInt(rows[0][0]);
      return CreateUserResult::Created;
    } catch (const SqlError&) {
      // The error does not say which key clashed, so both are looked up. The name goes first: if
      // both are taken, the answer is UsernameTaken. If neither is, the failure had another cause
      // and is passed on.
      if (!db->Query("SELECT 1 FROM users WHERE username_key = $1", {nameKey}).empty())
        return CreateUserResult::UsernameTaken;
      if (!db->Query("SELECT 1 FROM users WHERE email_key = $1", {emailKey}).empty())
        return CreateUserResult::EmailTaken;
      throw;
    }
  }

  // One user's name could equal another's e-mail, so two rows may match; the order by id makes the
  // lowest id win every time.
  std::optional<UserRow> UserByLogin(const std::string& key) override {
    auto db = pool_.Borrow();
    auto rows = db->Query(std::string("SELECT ") + kUserColumns +
                              " FROM users WHERE username_key = $1 OR email_key = $1 ORDER BY id LIMIT 1",
                          {Lower(key)});
    if (rows.empty()) return std::nullopt;
    return ReadUser(rows[0]);
  }

  std::optional<UserRow> UserByEmail(const std::string& emailKey) override {
    auto db = pool_.Borrow();
    auto rows = db->Query(std::string("SELECT ") + kUserColumns + " FROM users WHERE email_key = $1",
                          {Lower(emailKey)});
    if (rows.empty()) return std::nullopt;
    return ReadUser(rows[0]);
  }

  std::optional<UserRow> UserById(int64_t id) override {
    auto db = pool_.Borrow();
    auto rows = db->Query(std::string("SELECT ") + kUserColumns + " FROM users WHERE id = $1", {Num(id)});
    if (rows.empty()) return std::nullopt;
    return ReadUser(rows[0]);
  }

  void SetStatus(int64_t userId, int status) override {
    auto turn = WriteTurn();
    pool_.Borrow()->Exec("UPDATE users SET status = $1 WHERE id = $2", {Num(status), Num(userId)});
  }
  void SetPasswordHash(int64_t userId, const std::string& hash) override {
    auto turn = WriteTurn();
    pool_.Borrow()->Exec("UPDATE users SET password_hash = $1 WHERE id = $2", {hash, Num(userId)});
  }
  void SetTimezone(int64_t userId, int tzMinutes) override {
    auto turn = WriteTurn();
    pool_.Borrow()->Exec("UPDATE users SET tz_minutes = $1 WHERE id = $2", {Num(tzMinutes), Num(userId)});
  }

  void AddToken(const std::string& tokenHash, int64_t userId, int64_t expiresAt) override {
    auto turn = WriteTurn();
    pool_.Borrow()->Exec("INSERT INTO tokens (token_hash, user_id, expires_at) VALUES ($1, $2, $3)",
                         {tokenHash, Num(userId), Num(expiresAt)});
  }
  // A token is valid strictly before its expiry, and DropExpired deletes from that second on: with
  // expires_at 1000 it works at 999 and is both refused and removable at 1000.
  std::optional<int64_t> UserOfToken(const std::string& tokenHash, int64_t now) override {
    auto rows = pool_.Borrow()->Query("SELECT user_id FROM tokens WHERE token_hash = $1 AND expires_at > $2",
                                      {tokenHash, Num(now)});
    if (rows.empty()) return std::nullopt;
    return ToInt(rows[0][0]);
  }
  void DropTokensOf(int64_t userId) override {
    auto turn = WriteTurn();
    pool_.Borrow()->Exec("DELETE FROM tokens WHERE user_id = $1", {Num(userId)});
  }
  void DropExpired(int64_t now) override {
    auto turn = WriteTurn();
    auto db = pool_.Borrow();
    db->Exec("DELETE FROM tokens WHERE expires_at <= $1", {Num(now)});
    db->Exec("DELETE FROM codes WHERE expires_at <= $1", {Num(now)});
  }

  // A new code overwrites the old one for the same user and purpose, so the old hash stops
  // matching. The attempt count restarts at 0; code.attempts is not used.
  void PutCode(int64_t userId, const std::string& purpose, const CodeRow& code) override {
    auto turn = WriteTurn();
    pool_.Borrow()->Exec(
        "INSERT INTO codes (user_id, purpose, code_hash, expires_at, attempts, sent_at) VALUES ($1, $2, $3, $4, 0, $5)"
        " ON CONFLICT (user_id, purpose) DO UPDATE SET code_hash = excluded.code_hash,"
        " expires_at = excluded.expires_at, attempts = 0, sent_at = excluded.sent_at",
        {Num(userId), purpose, code.codeHash, Num(code.expiresAt), Num(code.sentAt)});
  }
  std::optional<CodeRow> CodeOf(int64_t userId, const std::string& purpose) override {
    auto rows = pool_.Borrow()->Query(
        "SELECT code_hash, expires_at, attempts, sent_at FROM codes WHERE user_id = $1 AND purpose = $2",
        {Num(userId), purpose});
    if (rows.empty()) return std::nullopt;
    return CodeRow{rows[0][0].value_or(""), ToInt(rows[0][1]), static_cast<int>(ToInt(rows[0][2])),
                   ToInt(rows[0][3])};
  }
  // The database does the addition, so two failures at the same moment count as two. Without a
  // stored code nothing changes.
  void CountFailedCode(int64_t userId, const std::string& purpose) override {
    auto turn = WriteTurn();
    pool_.Borrow()->Exec("UPDATE codes SET attempts = attempts + 1 WHERE user_id = $1 AND purpose = $2",
                         {Num(userId), purpose});
  }
  // Test and removal are one statement: of two requests with the same code, one deletes the row
  // and gets true, the other finds none and gets false. The attempt count plays no part in the
  // test.
  bool ConsumeCode(int64_t userId, const std::string& purpose, const std::string& codeHash,
                   int64_t now) override {
    auto turn = WriteTurn();
    return pool_.Borrow()->Exec(
               "DELETE FROM codes WHERE user_id = $1 AND purpose = $2 AND code_hash = $3 AND expires_at > $4",
               {Num(userId), purpose, codeHash, Num(now)}) == 1;
  }
  void DropCode(int64_t userId, const std::string& purpose) override {
    auto turn = WriteTurn();
    pool_.Borrow()->Exec("DELETE FROM codes WHERE user_id = $1 AND purpose = $2", {Num(userId), purpose});
  }

  std::optional<std::string> Progress(int64_t userId) override {
    auto rows = pool_.Borrow()->Query("SELECT record FROM progress WHERE user_id = $1", {Num(userId)});
    if (rows.empty() || !rows[0][0]) return std::nullopt;
    return *rows[0][0];
  }
  void SaveProgress(int64_t userId, const std::string& record, int64_t now) override {
    auto turn = WriteTurn();
    pool_.Borrow()->Exec(
        "INSERT INTO progress (user_id, record, updated_at) VALUES ($1, $2, $3)"
        " ON CONFLICT (user_id) DO UPDATE SET record = excluded.record, updated_at = excluded.updated_at",
        {Num(userId), record, Num(now)});
  }

  // The WHERE clause makes the change from 0 to 1 happen once; a repeated call, or an unknown
  // user, changes no row and gives false.
  bool TakeInstallationGift(int64_t userId) override {
    auto turn = WriteTurn();
    return pool_.Borrow()->Exec("UPDATE users SET installation_gift = 1 WHERE id = $1 AND installation_gift = 0",
                                {Num(userId)}) == 1;
  }
  // The first insert for a user and day changes one row; a repeat runs into the key, changes none
  // and gives false.
  bool TakeDailyGift(int64_t userId, const std::string& day, int64_t now) override {
    auto turn = WriteTurn();
    return pool_.Borrow()->Exec(
               "INSERT INTO daily_gifts (user_id, day, received_at) VALUES ($1, $2, $3)"
               " ON CONFLICT (user_id, day) DO NOTHING",
               {Num(userId), day, Num(now)}) == 1;
  }
  // Only a look: another request may take the gift right after, so TakeDailyGift has the last
  // word.
  bool HasDailyGift(int64_t userId, const std::string& day) override {
    return !pool_.Borrow()->Query("SELECT 1 FROM daily_gifts WHERE user_id = $1 AND day = $2",
                                  {Num(userId), day}).empty();
  }

  void AddScore(int64_t userId, int64_t score, int64_t level, int64_t postedAt) override {
    auto turn = WriteTurn();
    pool_.Borrow()->Exec("INSERT INTO scores (user_id, score, level, posted_at) VALUES ($1, $2, $3, $4)",
                         {Num(userId), Num(score), Num(level), Num(postedAt)});
  }
  std::optional<int64_t> BestScore(int64_t userId, int64_t from, int64_t to) override {
    auto rows = pool_.Borrow()->Query(
        "SELECT MAX(score) FROM scores WHERE user_id = $1 AND posted_at >= $2 AND posted_at < $3",
        {Num(userId), Num(from), Num(to)});
    // MAX over no scores still yields one row, holding NULL, so testing for an empty result alone
    // would report a best score of 0.
    if (rows.empty() || !rows[0][0]) return std::nullopt;
    return ToInt(rows[0][0]);
  }
  // Groups the scores of the span by player; equal bests are ordered by the lower user id. The
  // three maxima are independent: scores of 100 at level 5 and 200 at level 3 give 200 with level
  // 5.
  std::vector<RankRow> Ranking(int64_t from, int64_t to, int limit) override {
    auto rows = pool_.Borrow()->Query(
        "SELECT MAX(s.id), u.id, u.username, MAX(s.score) AS best, MAX(s.level)"
        " FROM scores s JOIN users u ON u.id = s.user_id"
        " WHERE s.posted_at >= $1 AND s.posted_at < $2"
        " GROUP BY u.id, u.username ORDER BY best DESC, u.id ASC LIMIT $3",
        {Num(from), Num(to), Num(limit)});
    std::vector<RankRow> out;
    for (const auto& r : rows)
      out.push_back(RankRow{ToInt(r[0]), ToInt(r[1]), r[2].value_or(""), ToInt(r[3]), ToInt(r[4])});
    return out;
  }

  bool Healthy() override {
    auto db = pool_.Borrow();
    if (!db->Healthy()) return false;
    try {
      db->Query("SELECT 1");
      return true;
    } catch (const SqlError&) {
      return false;
    }
  }

 private:
  // SQLite takes one writer at a time and makes the others wait in sleeps; taking turns here
  // instead keeps writes quick under load. PostgreSQL needs no such gate.
  std::unique_lock<std::mutex> WriteTurn() {
    // A default-made unique_lock holds no mutex, so callers can keep the result either way. The
    // mutex is not recursive: a write method must not call another one while it holds the turn.
    return serialWrites_ ? std::unique_lock<std::mutex>(writeMutex_) : std::unique_lock<std::mutex>();
  }

  ConnectionPool pool_;
  bool serialWrites_ = false;
  std::mutex writeMutex_;
};

}  // namespace

// Only the start of the text decides: "sqlite:data.db" loses its 7-character prefix and opens
// data.db, and text with none of the prefixes is taken as a path. The lambdas capture by
// reference, which holds because the pool calls them only during construction.
std::unique_ptr<Storage> OpenStorage(const std::string& database, int connections) {
  if (database.rfind("postgresql://", 0) == 0 || database.rfind("postgres://", 0) == 0)
    return std::make_unique<SqlStorage>(connections, [&] { return OpenPostgres(database); });
  std::string path = database.rfind("sqlite:", 0) == 0 ? database.substr(7) : database;
  return std::make_unique<SqlStorage>(connections, [&] { return OpenSqlite(path); });
}

}  // namespace rb
