/*
 * Builds backend requests from the base address, a path and an optional bearer token, and sets the
 * limits that apply to them.
 */
#include "game/online/backend_request.h"

#include "engine/platform/settings.h"
#include "game/online/backend_manager.h"

namespace game {

namespace {
eng::HttpHeader Auth(bool auth) {
    if (!auth) return {};
    return {"authorization", "Bearer " + BackendManager::userToken};
}
}  // namespace

std::string BackendRequest::Address(const std::string& path) { return BackendManager::serverURL + path; }

void BackendRequest::ApplyLimits() {
    double seconds = eng::Settings::GetNumber("requestTimeout", 15.0);
    // The negated form also catches NaN, for which both comparisons are false. So 0, -3 and 900
    // become 15, while 600 is kept.
    if (!(seconds > 0 && seconds <= 600)) seconds = 15.0;
    // The game's answers are small; a megabyte is far past any of them.
    eng::Http::SetLimits(seconds, 1u << 20);
}

eng::HttpRequest BackendRequest::Post(const std::string& path, const eng::HttpForm& fields, bool auth) {
    // The default-constructed request is the offline marker: callers see ok() fail and use valid()
    // to tell it from a network error.
    if (BackendManager::serverURL.empty()) return eng::HttpRequest();  // offline: fails at once
    return eng::Http::PostForm(Address(path), fields, Auth(auth));
}

eng::HttpRequest BackendRequest::Get(const std::string& pathAndQuery, bool auth) {
    if (BackendManager::serverURL.empty()) return eng::HttpRequest();
    return eng::Http::Get(Address(pathAndQuery), Auth(auth));
}

}  // namespace game
