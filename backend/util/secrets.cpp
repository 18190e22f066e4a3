/*
 * Makes random tokens and codes with libsodium and turns secrets into hex digests of 64 digits.
 * InitSecrets has to succeed before the other functions are used.
 */
#include "util/secrets.h"

#include <sodium.h>

#include <cctype>

namespace rb {

// sodium_init gives 1 when it has already run, so calling this again still counts as success.
bool InitSecrets() { return sodium_init() >= 0; }

static std::string Hex(const unsigned char* bytes, size_t size) {
  // sodium_bin2hex also writes a closing zero byte, so the buffer has one extra place, which is
  // then dropped.
  std::string out(size * 2 + 1, '\0');
  sodium_bin2hex(out.data(), out.size(), bytes, size);
  out.pop_back();
  return out;
}

std::string NewToken() {
  unsigned char bytes[32];
  randombytes_buf(bytes, sizeof bytes);
  return Hex(bytes, sizeof bytes);
}

std::string NewCode(int length) {
  static constexpr char kAlphabet[] = "23456789ABCDEFGHJKMNPQRSTUVWXYZ";
  // Leaves out the literal's closing zero byte, which must not be drawn as a character.
  constexpr uint32_t kSize = sizeof kAlphabet - 1;
  std::string code;
  // randombytes_uniform draws each index with equal chance, which a plain remainder would not. A
  // length of 0 or less gives an empty code.
  for (int i = 0; i < length; ++i) code += kAlphabet[randombytes_uniform(kSize)];
  return code;
}

std::string HashToken(std::string_view token) {
  unsigned char digest[crypto_hash_sha256_BYTES];
  crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(token.data()), token.size());
  return Hex(digest, sizeof digest);
}

std::string HashCode(std::string_view key, std::string_view code) {
  // Codes are compared without regard to case: a player may type them in lower case.
  std::string upper(code);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  unsigned char digest[32];
  crypto_generichash(digest, sizeof digest, reinterpret_cast<const unsigned char*>(upper.data()),
                     upper.size(), reinterpret_cast<const unsigned char*>(key.data()),
                     key.size() < crypto_generichash_KEYBYTES_MIN ? 0 : std::min(key.size(), size_t{crypto_generichash_KEYBYTES_MAX}));
  return Hex(digest, sizeof digest);
}

bool SameSecret(std::string_view a, std::string_view b) {
  // sodium_memcmp reads the same number of bytes from both texts, so unequal lengths must be
  // turned away first.
  if (a.size() != b.size()) return false;
  return sodium_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace rb
