/*
 * Hashes and checks passwords with libsodium, letting only a set number of these memory-hungry
 * calls run at once: each takes a slot through Acquire and gives it back through Release.
 */
#include "accounts/password.h"

#include <sodium.h>

#include <condition_variable>
#include <mutex>

namespace rb {

PasswordCost PasswordCost::Interactive() {
  return {crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE};
}
PasswordCost PasswordCost::Moderate() { return {crypto_pwhash_OPSLIMIT_MODERATE, crypto_pwhash_MEMLIMIT_MODERATE}; }
PasswordCost PasswordCost::Minimal() { return {crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN}; }

namespace {
std::mutex gate;
std::condition_variable gateOpen;
}  // namespace

// At least one slot is needed, or the Hash call below would wait forever. That call also relies on
// cost_ and slots_ being set already.
PasswordHasher::PasswordHasher(PasswordCost cost, int parallel) : cost_(cost), slots_(parallel < 1 ? 1 : parallel) {
  decoy_ = Hash("decoy password that no account has");
}

void PasswordHasher::Acquire() {
  std::unique_lock lock(gate);
  // The predicate is tested again after each wake-up, so a spurious one takes no slot.
  gateOpen.wait(lock, [this] { return slots_ > 0; });
  --slots_;
}

void PasswordHasher::Release() {
  {
    std::lock_guard lock(gate);
    ++slots_;
  }
  gateOpen.notify_one();
}

std::string PasswordHasher::Hash(const std::string& password) {
  char out[crypto_pwhash_STRBYTES];
  Acquire();
  const int rc = crypto_pwhash_str(out, password.data(), password.size(), cost_.ops, cost_.memory);
  Release();
  return rc == 0 ? std::string(out) : std::string();
}

bool PasswordHasher::Verify(const std::string& hash, const std::string& password) {
  if (hash.empty() || hash.size() >= crypto_pwhash_STRBYTES) return false;
  Acquire();
  // Salt and cost are read from the hash itself, so hashes made at another cost setting still
  // verify.
  const int rc = crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size());
  Release();
  return rc == 0;
}

}  // namespace rb
