// HttpRequest: a shared handle to one HTTP exchange started by Http::Get or Http::PostForm.
//
// Poll it (done(), then ok()/status()/body()) or await it from a routine:
//
//   eng::Routine Fetch() {
//       eng::HttpRequest req = eng::Http::Get(url);
//       co_await req;
//       if (!req.ok()) { eng::Log::Line(req.errorText()); co_return; }
//       Use(req.body());
//   }
//
// The request keeps running when every handle is dropped; its result is then discarded.
// Handles are cheap to copy and are used on the main thread only.
#pragma once
#include <memory>
#include <string>

#include "engine/time/routine.h"

namespace eng {

namespace detail {
struct HttpState {
    std::string method;
    std::string url;
    bool done = false;
    bool transportError = false;
    long status = 0;          // 0 until (and unless) an HTTP answer arrived
    std::string body;
    std::string statusLine;   // "HTTP/1.1 404 Not Found" of the last answer
    std::string errorText;
};
}  // namespace detail

class HttpRequest {
public:
    // An empty handle: done, not ok, a transport failure "no request".
    HttpRequest() = default;
    explicit HttpRequest(std::shared_ptr<detail::HttpState> s) : state_(std::move(s)) {}

    bool valid() const { return state_ != nullptr; }
    bool done() const { return !state_ || state_->done; }
    // Finished with an HTTP answer whose status is below 400.
    bool ok() const {
        return state_ && state_->done && !state_->transportError && state_->status < 400;
    }
    // No answer at all: refused connection, name lookup, TLS, bad address, cancelled...
    bool transportError() const { return !state_ || (state_->done && state_->transportError); }
    // An answer with a status of 400 or more.
    bool httpError() const { return state_ && state_->done && !state_->transportError && state_->status >= 400; }
    long status() const { return state_ ? state_->status : 0; }
    // The answer's body (also kept for an HTTP error); empty for a transport failure.
    const std::string& body() const { return state_ ? state_->body : Empty(); }
    // Why it failed: the transport's message, or the status line ("HTTP/1.1 404 Not Found").
    // Empty for a success.
    const std::string& errorText() const;
    const std::string& url() const { return state_ ? state_->url : Empty(); }
    const std::string& method() const { return state_ ? state_->method : Empty(); }

    // co_await support inside an eng::Routine: resumes in the first routine phase after the
    // request is done (at once when it already is).
    bool await_ready() const noexcept { return done(); }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}

private:
    static const std::string& Empty();
    std::shared_ptr<detail::HttpState> state_;
};

}  // namespace eng
