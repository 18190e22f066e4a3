#pragma once
// Accounts: registration, log-in with tokens, activation and password reset by mailed codes.
// No SQL here (storage/), no HTTP (http/).
#include <memory>
#include <string>

#include "accounts/login_throttle.h"
#include "accounts/password.h"
#include "mail/mailer.h"
#include "storage/storage.h"
#include "util/clock.h"

namespace rb {

struct AccountSettings {
  int64_t tokenSeconds = 30 * 86400;
  int64_t codeSeconds = 30 * 60;
  int codeLength = 5;      // the game checks for exactly five characters
  int codeAttempts = 5;    // wrong tries before a code is void
  int64_t resendSeconds = 60;
  int loginFailures = 5;   // failed log-ins per account in the window before refusing
  int64_t loginWindow = 15 * 60;
};

enum class RegisterResult { Created, UsernameTaken, EmailTaken, Invalid, Unavailable };
enum class LoginResult { LoggedIn, Blank, WrongCredentials, Throttled };
enum class CodeResult { Done, Blank, Wrong, AlreadyActive };
enum class ResetResult { Done, WrongCode, Invalid };

struct RegisterOutcome {
  RegisterResult result = RegisterResult::Invalid;
  std::string reason;  // for Invalid
  UserRow user;
};

struct LoginOutcome {
  LoginResult result = LoginResult::WrongCredentials;
  UserRow user;
  std::string token;  // given to the client once; only its hash is kept
  int64_t retryAfter = 0;
};

class AccountService {
 public:
  AccountService(Storage& storage, Mailer& mailer, PasswordHasher& hasher, std::string codeKey,
                 AccountSettings settings, Clock clock);

  RegisterOutcome Register(const std::string& username, const std::string& email, const std::string& password);
  LoginOutcome Login(const std::string& login, const std::string& password, const std::string& address);
  // The account a bearer token belongs to, while it has not expired.
  std::optional<UserRow> Authenticate(const std::string& token);
  CodeResult Activate(const UserRow& user, const std::string& code);
  // Sends a reset code when the address belongs to an account; says nothing about whether it does.
  bool RequestReset(const std::string& email, std::string* reason);
  ResetResult ResetPassword(const std::string& email, const std::string& code, const std::string& password,
                            const std::string& confirmation, std::string* reason);
  // Removes expired tokens and codes.
  void Sweep();

  // Checks shared with the other services.
  static bool ValidUsername(const std::string& name, std::string* reason);
  static bool ValidEmail(const std::string& email, std::string* reason);
  static bool ValidPassword(const std::string& password, std::string* reason);

 private:
  void SendCode(const UserRow& user, const std::string& purpose);

  Storage& storage_;
  Mailer& mailer_;
  PasswordHasher& hasher_;
  std::string codeKey_;
  AccountSettings settings_;
  Clock clock_;
  LoginThrottle throttle_;
};

}  // namespace rb
