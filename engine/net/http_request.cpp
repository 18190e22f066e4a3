/*
 * Supplies the fallbacks for a handle without a request and the wait condition for routines.
 */
#include "engine/net/http_request.h"

namespace eng {

const std::string& HttpRequest::Empty() {
    static const std::string empty;
    return empty;
}

const std::string& HttpRequest::errorText() const {
    static const std::string noRequest = "no request";
    return state_ ? state_->errorText : noRequest;
}

void HttpRequest::await_suspend(Routine::Handle h) const {
    WaitState wait;
    wait.kind = WaitKind::Until;
    // Captures the shared state, not this, so the handle may disappear during the wait.
    wait.ready = [s = state_] { return !s || s->done; };
    h.promise().wait = std::move(wait);
}

}  // namespace eng
