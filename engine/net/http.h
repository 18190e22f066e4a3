// Http: the HTTP(S) client, on libcurl's multi interface.
//
// Requests start at once and make progress only when Http::Poll() runs: the scene's HttpSystem
// calls it at the start of every frame, tests without a scene call it themselves. Everything
// happens on the main thread; any number of requests may be in flight, answers arrive in any
// order. Each request has a time limit and a bound on the answer's size (SetLimits; 15 s and
// 4 MiB unless set): past either it ends as a transport failure saying so. Certificates are always verified; only http and https
// addresses (and redirects to them) are followed.
#pragma once
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "engine/net/http_request.h"

namespace eng {

// One extra request header, e.g. {"authorization", "Bearer abc"}. An empty name sends none.
struct HttpHeader {
    std::string name;
    std::string value;
};

// Form fields in the order they are sent.
using HttpForm = std::vector<std::pair<std::string, std::string>>;

class Http {
public:
    static HttpRequest Get(const std::string& url, const HttpHeader& header = {});
    // POST with the fields URL-encoded ("application/x-www-form-urlencoded").
    static HttpRequest PostForm(const std::string& url, const HttpForm& fields,
                                const HttpHeader& header = {});

    // The time limit (seconds; 0 for none) and the largest answer body (bytes; 0 for no bound)
    // of the requests started from now on.
    static void SetLimits(double seconds, std::size_t maxAnswerBytes);

    // Moves every transfer on and finishes those that are complete. Never blocks.
    static void Poll();
    // Requests started and not yet finished.
    static std::size_t inFlight();
    // Ends every running request as a transport failure "cancelled".
    static void CancelAll();

    // "name=value&name=value", each name and value percent-encoded (space as %20).
    static std::string EncodeForm(const HttpForm& fields);
};

}  // namespace eng
