#pragma once
// Password hashing with argon2id (libsodium's crypto_pwhash_str). The cost is a setting; at the
// interactive cost one hash takes about 64 MiB, so only a few run at once.
#include <string>

namespace rb {

struct PasswordCost {
  unsigned long long ops = 2;          // crypto_pwhash_OPSLIMIT_INTERACTIVE
  size_t memory = 64u * 1024u * 1024u;  // crypto_pwhash_MEMLIMIT_INTERACTIVE
  static PasswordCost Interactive();
  static PasswordCost Moderate();
  static PasswordCost Minimal();  // for tests and load runs on small machines only
};

class PasswordHasher {
 public:
  explicit PasswordHasher(PasswordCost cost, int parallel);
  // Empty on failure (out of memory).
  std::string Hash(const std::string& password);
  bool Verify(const std::string& hash, const std::string& password);
  // A hash to check against when the account does not exist, so both cases take as long.
  const std::string& DecoyHash() const { return decoy_; }

 private:
  void Acquire();
  void Release();
  PasswordCost cost_;
  int slots_;
  std::string decoy_;
};

}  // namespace rb
