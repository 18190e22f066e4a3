#pragma once
// The backend's storage: every read and write the services need, by what it means. One
// implementation (`SqlStorage`) runs the same parameterised SQL on SQLite or PostgreSQL.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rb {

struct UserRow {
  int64_t id = 0;
  std::string username;
  std::string email;
  std::string passwordHash;
  int status = 0;  // 0 = not activated
  int tzMinutes = 0;
  int installationGift = 0;
};

struct CodeRow {
  std::string codeHash;
  int64_t expiresAt = 0;
  int attempts = 0;
  int64_t sentAt = 0;
};

struct RankRow {
  int64_t entryId = 0;
  int64_t userId = 0;
  std::string username;
  int64_t score = 0;
  int64_t level = 0;
};

enum class CreateUserResult { Created, UsernameTaken, EmailTaken };

class Storage {
 public:
  virtual ~Storage() = default;

  // Accounts. Keys are the lower-cased user name and e-mail, so "Ann" and "ann" are one name.
  virtual CreateUserResult CreateUser(const UserRow& user, int64_t now, int64_t* newId) = 0;
  virtual std::optional<UserRow> UserByLogin(const std::string& key) = 0;  // name or e-mail key
  virtual std::optional<UserRow> UserByEmail(const std::string& emailKey) = 0;
  virtual std::optional<UserRow> UserById(int64_t id) = 0;
  virtual void SetStatus(int64_t userId, int status) = 0;
  virtual void SetPasswordHash(int64_t userId, const std::string& hash) = 0;
  virtual void SetTimezone(int64_t userId, int tzMinutes) = 0;

  // Log-in tokens, by their hash.
  virtual void AddToken(const std::string& tokenHash, int64_t userId, int64_t expiresAt) = 0;
  virtual std::optional<int64_t> UserOfToken(const std::string& tokenHash, int64_t now) = 0;
  virtual void DropTokensOf(int64_t userId) = 0;
  virtual void DropExpired(int64_t now) = 0;

  // One-time codes ("activate", "reset"): one live code per user and purpose.
  virtual void PutCode(int64_t userId, const std::string& purpose, const CodeRow& code) = 0;
  virtual std::optional<CodeRow> CodeOf(int64_t userId, const std::string& purpose) = 0;
  virtual void CountFailedCode(int64_t userId, const std::string& purpose) = 0;
  // Takes the code if it is the live one and not expired: true exactly once.
  virtual bool ConsumeCode(int64_t userId, const std::string& purpose, const std::string& codeHash,
                           int64_t now) = 0;
  virtual void DropCode(int64_t userId, const std::string& purpose) = 0;

  // The progress record, as the game sent it.
  virtual std::optional<std::string> Progress(int64_t userId) = 0;
  virtual void SaveProgress(int64_t userId, const std::string& record, int64_t now) = 0;

  // Gifts: each returns true only the first time.
  virtual bool TakeInstallationGift(int64_t userId) = 0;
  virtual bool TakeDailyGift(int64_t userId, const std::string& day, int64_t now) = 0;
  virtual bool HasDailyGift(int64_t userId, const std::string& day) = 0;

  // Scores, each with the moment it was posted.
  virtual void AddScore(int64_t userId, int64_t score, int64_t level, int64_t postedAt) = 0;
  virtual std::optional<int64_t> BestScore(int64_t userId, int64_t from, int64_t to) = 0;
  // Each player's best score posted in [from, to), best first, at most `limit` rows.
  virtual std::vector<RankRow> Ranking(int64_t from, int64_t to, int limit) = 0;

  virtual bool Healthy() = 0;
};

// "sqlite:PATH", a bare path, or "postgresql://..." / "postgres://...". Throws SqlError.
std::unique_ptr<Storage> OpenStorage(const std::string& database, int connections);

}  // namespace rb
