/*
 * Stores, finds and removes one secret per user through libsecret's synchronous calls. Each
 * operation first checks for a session bus and gives up with a log line if there is none, then
 * makes its call with the shared schema and the user name as the key. Errors go through Report(),
 * which logs libsecret's message and frees it.
 */
#include "engine/platform/credentials.h"

#include <libsecret/secret.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "engine/platform/log.h"

namespace eng {

namespace {

const SecretSchema* Schema() {
    // The schema name and the "user" attribute are what stored secrets are found by; after a
    // change to either, earlier ones no longer match.
    static const SecretSchema schema = {
        "com.rowbreaker.Login",
        SECRET_SCHEMA_NONE,
        {{"user", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
        0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    return &schema;
}

// Without a session bus GLib would try to start one of its own (autolaunch); there is then
// no secret service to speak to, so do not ask.
bool HasSessionBus() {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address && *address) return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    // Looks for the bus socket at its usual place, for sessions that do not set the address
    // variable. Only its existence is tested.
    return runtime && *runtime && access((std::string(runtime) + "/bus").c_str(), F_OK) == 0;
}

// Takes over `error` and frees it, so callers must not touch it afterwards. Null is accepted.
void Report(const std::string& what, GError* error) {
    Log::Line("credentials: " + what + " (" + (error && error->message ? error->message : "unknown error") + ")");
    if (error) g_error_free(error);
}

}  // namespace

bool Credentials::Store(const std::string& user, const std::string& secret) {
    if (!HasSessionBus()) {
        Log::Line("credentials: no secret service (no D-Bus session); the password is not stored");
        return false;
    }
    GError* error = nullptr;
    // The attribute pairs are variadic and must end with a nullptr.
    gboolean stored = secret_password_store_sync(Schema(), SECRET_COLLECTION_DEFAULT, "Rowbreaker login",
                                                 secret.c_str(), nullptr, &error, "user", user.c_str(),
                                                 nullptr);
    if (!stored || error) {
        Report("no secret service took the password; it is not stored", error);
        return false;
    }
    return true;
}

std::optional<std::string> Credentials::Lookup(const std::string& user) {
    if (!HasSessionBus()) {
        Log::Line("credentials: no secret service (no D-Bus session); no stored password");
        return std::nullopt;
    }
    GError* error = nullptr;
    gchar* found = secret_password_lookup_sync(Schema(), nullptr, &error, "user", user.c_str(), nullptr);
    if (error) {
        Report("the secret service could not be asked for the password", error);
        if (found) secret_password_free(found);
        return std::nullopt;
    }
    // Null without an error means no secret is stored for this user, which is not logged.
    if (!found) return std::nullopt;
    std::string secret(found);
    secret_password_free(found);  // wipes the copy libsecret made
    return secret;
}

bool Credentials::Clear(const std::string& user) {
    if (!HasSessionBus()) {
        // A secret stored while the service ran may still be there: say that it stays.
        Log::Line("credentials: no secret service (no D-Bus session); the password cannot be removed");
        return false;
    }
    GError* error = nullptr;
    // The result is ignored because it is also false when nothing matched; only an error counts as
    // failure.
    secret_password_clear_sync(Schema(), nullptr, &error, "user", user.c_str(), nullptr);
    if (error) {
        Report("the secret service could not remove the password", error);
        return false;
    }
    return true;
}

}  // namespace eng
