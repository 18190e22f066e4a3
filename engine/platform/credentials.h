// Credentials: secrets kept in the desktop's protected storage (the Secret Service through
// libsecret: gnome-keyring, KWallet...), under the schema "com.rowbreaker.Login" with the
// attribute "user". Where no secret service runs the secret is not stored, and a log line says
// so. Secrets are never written to the log.
//
// Calls are synchronous D-Bus round trips on the calling thread (a few milliseconds).
#pragma once
#include <optional>
#include <string>

namespace eng {

class Credentials {
public:
    // Stores (or replaces) the secret for this user. False when it could not be stored.
    static bool Store(const std::string& user, const std::string& secret);
    // The stored secret, or nullopt when there is none or the storage cannot be reached.
    static std::optional<std::string> Lookup(const std::string& user);
    // Removes the secret. True when none is stored afterwards; false when the storage cannot
    // be reached (a secret stored before may remain).
    static bool Clear(const std::string& user);
};

}  // namespace eng
