// BackendRequest: how every flow talks to the backend. The address is serverURL + a path of the
// endpoint table; POST fields go URL-encoded in the listed order; authorised requests carry
// "authorization: Bearer " + the token. A transport failure or a status of 400 or more is a
// failure. Each request has a time limit ("requestTimeout" in the settings, 15 s unless set) and
// a bound on the answer's size; nothing is retried. Without a serverURL every request fails at
// once as "offline".
#pragma once
#include <string>

#include "engine/net/http.h"

namespace game {

class BackendRequest {
public:
    static eng::HttpRequest Post(const std::string& path, const eng::HttpForm& fields, bool auth);
    static eng::HttpRequest Get(const std::string& pathAndQuery, bool auth);
    // The address a path is sent to.
    static std::string Address(const std::string& path);
    // Applies the time limit and answer bound from the settings.
    static void ApplyLimits();
};

}  // namespace game
