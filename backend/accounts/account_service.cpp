/*
 * Runs the life of an account: sign-up, log-in, activation and password reset. Register and Login
 * issue activation codes through SendCode, RequestReset issues reset codes the same way, and
 * Activate and ResetPassword redeem them. Codes and tokens reach storage only as hashes; the plain
 * text goes into the mail or the log-in outcome. Input is checked before the costly password hash
 * or any storage call, and throttle_ carries failed log-ins from one Login call to the next.
 */
#include "accounts/account_service.h"

#include <cstdio>

#include "util/secrets.h"

namespace rb {
namespace {

// The game decides what an answer means by searching it for these words, so no user name or
// address that the server echoes back may contain them.
const char* const kAnswerWords[] = {"failure", "blank", "Invalid", "taken"};

// Walks the string one UTF-8 sequence at a time. The lead byte tells how many continuation bytes
// follow, and each of those must look like 10xxxxxx. An empty string passes, so callers check for
// that themselves.
bool ValidUtf8NoControls(const std::string& s) {
  for (size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x20 || c == 0x7f) return false;
    // 0xC3 is 110xxxxx and so announces one more byte. The value 4 stands for a byte that cannot
    // start a sequence, such as a stray 0x80.
    const size_t extra = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : 4;
    // Keeps s[i + k] below in range: a lone 0xC3 at index 2 of a 3-byte string gives 2 + 1 >= 3
    // and is refused. For a one-byte character the right side grows by one, so the last byte of
    // the string still passes.
    if (extra == 4 || i + extra >= s.size() + (extra == 0)) return false;
    for (size_t k = 1; k <= extra; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    i += extra + 1;
  }
  return true;
}

// Matches inside longer words and minds case: "mistaken" is caught through "taken", while
// "invalid" in lower case passes.
bool HasAnswerWord(const std::string& s) {
  for (const char* word : kAnswerWords)
    if (s.find(word) != std::string::npos) return true;
  return false;
}

void Log(const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); }

}  // namespace

AccountService::AccountService(Storage& storage, Mailer& mailer, PasswordHasher& hasher, std::string codeKey,
                               AccountSettings settings, Clock clock)
    : storage_(storage), mailer_(mailer), hasher_(hasher), codeKey_(std::move(codeKey)), settings_(settings),
      clock_(std::move(clock)), throttle_(settings.loginFailures, settings.loginWindow) {}

bool AccountService::ValidUsername(const std::string& name, std::string* reason) {
  if (name.empty() || name.size() > 32) {
    *reason = "The username must be 1 to 32 characters long";
    return false;
  }
  // front() and back() need a non-empty name, which the length check above has ensured.
  if (!ValidUtf8NoControls(name) || name.find('@') != std::string::npos || name.front() == ' ' ||
      name.back() == ' ') {
    *reason = "The username may not contain control characters, an @ or leading or trailing spaces";
    return false;
  }
  if (HasAnswerWord(name)) {
    *reason = "This username cannot be used";
    return false;
  }
  return true;
}

bool AccountService::ValidEmail(const std::string& email, std::string* reason) {
  const size_t at = email.find('@');
  if (!HeaderSafeAddress(email) || at == 0 || at + 1 >= email.size() || email.find('@', at + 1) != std::string::npos) {
    *reason = "The email must be a valid address";
    return false;
  }
  // The log-in and registration answers echo the address, so it falls under the same word rule as
  // the name.
  if (HasAnswerWord(email)) {
    *reason = "This email address cannot be used";
    return false;
  }
  return true;
}

bool AccountService::ValidPassword(const std::string& password, std::string* reason) {
  if (password.size() < 6 || password.size() > 1024) {
    *reason = "The password must be 6 to 1024 characters long";
    return false;
  }
  return true;
}

RegisterOutcome AccountService::Register(const std::string& username, const std::string& email,
                                         const std::string& password) {
  RegisterOutcome out;
  // The checks stop at the first failure, so `reason` describes that one, and invalid input never
  // costs a password hash.
  if (!ValidUsername(username, &out.reason) || !ValidEmail(email, &out.reason) ||
      !ValidPassword(password, &out.reason)) {
    out.result = RegisterResult::Invalid;
    return out;
  }
  UserRow user;
  user.username = username;
  user.email = email;
  user.passwordHash = hasher_.Hash(password);
  // An empty hash means that hashing failed. Stopping here keeps an account without a usable hash
  // out of storage.
  if (user.passwordHash.empty()) {
    out.result = RegisterResult::Unavailable;
    return out;
  }
  // No look-up goes before this: whether the name or address is free is learned from CreateUser's
  // result. It also fills in user.id, which SendCode needs.
  switch (storage_.CreateUser(user, clock_(), &user.id)) {
    case CreateUserResult::UsernameTaken: out.result = RegisterResult::UsernameTaken; return out;
    case CreateUserResult::EmailTaken: out.result = RegisterResult::EmailTaken; return out;
    case CreateUserResult::Created: break;
  }
  out.result = RegisterResult::Created;
  out.user = user;
  // The account stands even if this mail cannot be sent, since SendCode only logs that failure.
  SendCode(user, "activate");
  return out;
}

// `purpose` is also the key the code is stored under, so it must match the string used when the
// code is redeemed. Anything but "activate" gets the reset text.
void AccountService::SendCode(const UserRow& user, const std::string& purpose) {
  const std::string code = NewCode(settings_.codeLength);
  const int64_t now = clock_();
  // With the default 1800 seconds, a code made at 1000 expires at 2800. It starts with no failed
  // tries, and the sending time is kept for RequestReset's pause between mails.
  storage_.PutCode(user.id, purpose, CodeRow{HashCode(codeKey_, code), now + settings_.codeSeconds, 0, now});
  MailMessage message;
  message.to = user.email;
  const std::string minutes = std::to_string(settings_.codeSeconds / 60);
  if (purpose == "activate") {
    message.subject = "Your Rowbreaker activation code";
    message.body = "Hello " + user.username + ",\r\n\r\nWelcome to Rowbreaker. Enter this code in the game to "
                   "activate your account:\r\n\r\nCode: " + code + "\r\n\r\nIt works once, for " + minutes +
                   " minutes.\r\n";
  } else {
    message.subject = "Your Rowbreaker password reset code";
    message.body = "Hello " + user.username + ",\r\n\r\nSomebody asked to reset your Rowbreaker password. "
                   "If it was you, enter this code in the game:\r\n\r\nCode: " + code +
                   "\r\n\r\nIt works once, for " + minutes + " minutes. If it was not you, ignore this mail.\r\n";
  }
  std::string error;
  // The log line names the account by id and leaves out the code and the address.
  if (!mailer_.Send(message, &error)) Log("mail: could not send the " + purpose + " code for account " +
                                          std::to_string(user.id) + ": " + error);
}

LoginOutcome AccountService::Login(const std::string& login, const std::string& password, const std::string& address) {
  LoginOutcome out;
  if (login.empty() || password.empty()) {
    out.result = LoginResult::Blank;
    return out;
  }
  const int64_t now = clock_();
  // The lowered copy is only the throttle's key, so "Ann" and "ann" share one count; the look-up
  // below gets the login as typed. The cast to unsigned char is needed because tolower is
  // undefined for negative values.
  std::string account = login;
  for (char& c : account) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // Asked before any hashing, so a refused try costs little. It is not recorded as a further
  // failure either.
  if (const int64_t wait = throttle_.Wait(account, address, now); wait > 0) {
    out.result = LoginResult::Throttled;
    out.retryAfter = wait;
    return out;
  }
  // An overlong login skips the look-up but still runs through the decoy check and counts as a
  // failure.
  auto user = login.size() <= 254 ? storage_.UserByLogin(login) : std::nullopt;
  // Verify stands left of && so that it runs even without an account. The `user` test after it
  // keeps a password that matches the decoy from logging anybody in.
  const bool match = hasher_.Verify(user ? user->passwordHash : hasher_.DecoyHash(), password) && user;
  if (!match) {
    throttle_.Failed(account, address, now);
    out.result = LoginResult::WrongCredentials;
    return out;
  }
  throttle_.Succeeded(account);
  out.token = NewToken();
  storage_.AddToken(HashToken(out.token), user->id, now + settings_.tokenSeconds);
  // An account that is not active yet and whose code has lapsed gets a fresh code.
  if (user->status == 0) {
    auto code = storage_.CodeOf(user->id, "activate");
    // A code expiring exactly now counts as lapsed. One that is still usable is left alone, so
    // repeated log-ins do not send more mail.
    if (!code || code->expiresAt <= now || code->attempts >= settings_.codeAttempts) SendCode(*user, "activate");
  }
  out.result = LoginResult::LoggedIn;
  out.user = *user;
  return out;
}

std::optional<UserRow> AccountService::Authenticate(const std::string& token) {
  // A token of any other length is turned away without hashing or a storage call.
  if (token.size() != 64) return std::nullopt;
  auto userId = storage_.UserOfToken(HashToken(token), clock_());
  if (!userId) return std::nullopt;
  return storage_.UserById(*userId);
}

CodeResult AccountService::Activate(const UserRow& user, const std::string& code) {
  if (code.empty()) return CodeResult::Blank;
  if (user.status != 0) return CodeResult::AlreadyActive;
  auto live = storage_.CodeOf(user.id, "activate");
  // Once the tries are used up, even the right code is refused. Refusals here do not add to the
  // count.
  if (!live || live->attempts >= settings_.codeAttempts || code.size() > 64) return CodeResult::Wrong;
  // Expiry is not tested in this method; the current time goes to ConsumeCode along with the keyed
  // hash of what was typed.
  if (!storage_.ConsumeCode(user.id, "activate", HashCode(codeKey_, code), clock_())) {
    storage_.CountFailedCode(user.id, "activate");
    return CodeResult::Wrong;
  }
  storage_.SetStatus(user.id, 1);
  return CodeResult::Done;
}

bool AccountService::RequestReset(const std::string& email, std::string* reason) {
  if (!ValidEmail(email, reason)) return false;
  auto user = storage_.UserByEmail(email);
  // True here too, so the caller cannot tell an unknown address from a known one.
  if (!user) return true;
  // One mail a minute at most, whoever asks.
  if (auto live = storage_.CodeOf(user->id, "reset"); live && live->sentAt + settings_.resendSeconds > clock_())
    return true;
  SendCode(*user, "reset");
  return true;
}

ResetResult AccountService::ResetPassword(const std::string& email, const std::string& code,
                                          const std::string& password, const std::string& confirmation,
                                          std::string* reason) {
  if (code.empty()) {
    *reason = "The code field is required";
    return ResetResult::Invalid;
  }
  // The password and its confirmation are settled before the code is looked at, so a typo in them
  // neither uses up the code nor counts as a wrong try.
  if (!ValidPassword(password, reason)) return ResetResult::Invalid;
  if (password != confirmation) {
    *reason = "The password confirmation does not match";
    return ResetResult::Invalid;
  }
  auto user = email.size() <= 254 ? storage_.UserByEmail(email) : std::nullopt;
  // An unknown address gets the same result as a wrong code.
  if (!user) return ResetResult::WrongCode;
  auto live = storage_.CodeOf(user->id, "reset");
  if (!live || live->attempts >= settings_.codeAttempts || code.size() > 64) return ResetResult::WrongCode;
  if (!storage_.ConsumeCode(user->id, "reset", HashCode(codeKey_, code), clock_())) {
    storage_.CountFailedCode(user->id, "reset");
    return ResetResult::WrongCode;
  }
  const std::string hash = hasher_.Hash(password);
  if (hash.empty()) {
    *reason = "The server is busy; try again";
    return ResetResult::Invalid;
  }
  storage_.SetPasswordHash(user->id, hash);
  // A new password ends every session of the old one.
  storage_.DropTokensOf(user->id);
  return ResetResult::Done;
}

void AccountService::Sweep() { storage_.DropExpired(clock_()); }

}  // namespace rb
