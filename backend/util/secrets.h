#pragma once
// Random tokens and codes, and the hashes under which they are stored (libsodium).
#include <string>
#include <string_view>

namespace rb {

// Starts libsodium; false when it cannot (the server then refuses to start).
bool InitSecrets();

// 256 random bits as 64 lowercase hex digits: a log-in token.
std::string NewToken();
// A one-time code of `length` characters from an alphabet without look-alikes (no 0/O, 1/I/L).
std::string NewCode(int length);
// SHA-256 of a text, in hex: how a token is stored.
std::string HashToken(std::string_view token);
// Keyed BLAKE2b of a code (the key is the server's own secret), in hex: codes are short, so a
// plain hash of one could be reversed by trying them all.
std::string HashCode(std::string_view key, std::string_view code);
// Compares two texts in time that does not depend on where they differ.
bool SameSecret(std::string_view a, std::string_view b);

}  // namespace rb
