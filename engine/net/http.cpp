/*
 * Runs HTTP requests on one shared libcurl multi handle and reports each result through a state
 * object shared with the caller's HttpRequest. Start validates the header, configures an easy
 * handle and files its Transfer under that handle. Poll then lets curl call OnHeader and OnBody,
 * which fill the state, and turns each finished transfer into a success or a failure before
 * releasing it. Setup errors come back as handles that are already done, so callers have a single
 * way to check the outcome.
 */
#include "engine/net/http.h"

#include <curl/curl.h>

#include <cstdio>
#include <memory>
#include <unordered_map>

#include "engine/net/http_system.h"
#include "engine/platform/log.h"
#include "engine/scene/scene.h"

namespace eng {

namespace {

using State = detail::HttpState;

// The limits every new request gets (Http::SetLimits).
long timeLimitMs = 15000;
std::size_t maxAnswerBytes = 4u << 20;

// One running request. Curl holds raw pointers to this object and to its state, so it lives behind
// a unique_ptr and keeps its address when the map rehashes.
struct Transfer {
    std::shared_ptr<State> state;
    std::size_t maxBytes = 0;
    long timeLimitMs = 0;
    bool tooLarge = false;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    char errorBuffer[CURL_ERROR_SIZE] = {};
};

class Client {
public:
    // Built on first use, so curl's global setup runs before any request.
    static Client& Get() {
        static Client client;
        return client;
    }

    ~Client() {
        // Easy handles must leave the multi handle before that is cleaned up, and global cleanup
        // comes last.
        for (auto& [easy, t] : transfers_) Release(*t);
        transfers_.clear();
        if (multi_) curl_multi_cleanup(multi_);
        curl_global_cleanup();
    }

    HttpRequest Start(const char* method, const std::string& url, const std::string* postBody,
                      const HttpHeader& header);
    void Poll();
    void CancelAll();
    std::size_t inFlight() const { return transfers_.size(); }

private:
    Client() {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        multi_ = curl_multi_init();
    }

    void Release(Transfer& t) {
        // Detach first, then free the handle, then the header list: curl does not copy the list,
        // so it must outlive the handle's use of it.
        if (multi_) curl_multi_remove_handle(multi_, t.easy);
        curl_easy_cleanup(t.easy);
        curl_slist_free_all(t.headers);
        t.easy = nullptr;
        t.headers = nullptr;
    }
    bool Configure(Transfer& t, const std::string& url, const std::string* postBody,
                   const HttpHeader& header);

    CURLM* multi_ = nullptr;
    std::unordered_map<CURL*, std::unique_ptr<Transfer>> transfers_;
};

// Ends a request as a transport failure. A partial body is dropped, while a status already stored
// stays, so ok() has to look at transportError as well.
void Fail(State& s, std::string why) {
    s.done = true;
    s.transportError = true;
    s.body.clear();
    s.errorText = std::move(why);
}

// A header name is an HTTP token; neither part may break the request's lines.
bool HeaderIsSafe(const HttpHeader& h) {
    // An empty name passes this loop, which lets the default header through; "X Token" fails on
    // its space.
    for (unsigned char c : h.name)
        if (c <= ' ' || c >= 0x7f || c == ':' || c == '(' || c == ')' || c == ',' || c == ';' ||
            c == '"' || c == '/' || c == '<' || c == '>' || c == '=' || c == '@' || c == '?' ||
            c == '[' || c == ']' || c == '\\' || c == '{' || c == '}')
            return false;
    for (unsigned char c : h.value)
        if (c == '\r' || c == '\n' || c == '\0') return false;
    return true;
}

std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    // A bound of 0 switches the check off. With 4194304, a body of 4194000 bytes refuses a chunk
    // of 1000 but accepts one of 304, since reaching the bound exactly is allowed.
    if (t->maxBytes && t->state->body.size() + size * count > t->maxBytes) {
        t->tooLarge = true;
        return 0;  // ends the transfer with a write error
    }
    t->state->body.append(data, size * count);
    return size * count;
}

std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user) {
    std::string_view line(data, size * count);
    // Curl delivers one header line per call. "HTTP/1.1 404 Not Found\r\n" is stored without its
    // line ending; other headers are ignored.
    if (line.starts_with("HTTP/")) {
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n' || line.back() == ' '))
            line.remove_suffix(1);
        auto* s = static_cast<State*>(user);
        s->statusLine = std::string(line);
        s->body.clear();  // a new answer (after a redirect or an interim 1xx) starts here
    }
    // Any other count would make curl abort the transfer.
    return size * count;
}

bool Client::Configure(Transfer& t, const std::string& url, const std::string* postBody,
                       const HttpHeader& header) {
    CURL* e = t.easy;
    State* s = t.state.get();
    // The chain stops at the first option curl rejects, and the request is then refused instead of
    // running without that restriction.
    bool ok = curl_easy_setopt(e, CURLOPT_URL, url.c_str()) == CURLE_OK;
    // Only the web: a settings value such as file:///etc/passwd is refused, so are redirects
    // to anything but http and https.
    ok = ok && curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK;
    ok = ok && curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https") == CURLE_OK;
    ok = ok && curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L) == CURLE_OK;
    ok = ok && curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L) == CURLE_OK;
    if (!ok) return false;
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, 10L);
    // Keeps libcurl from using signals for its timeouts.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_USERAGENT, "Rowbreaker/1.0");
    curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorBuffer);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
    // The limits are copied, so a later SetLimits leaves this request alone and its error message
    // quotes the limit that applied.
    t.maxBytes = maxAnswerBytes;
    t.timeLimitMs = timeLimitMs;
    if (t.timeLimitMs > 0) curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, t.timeLimitMs);
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, s);
    if (postBody) {
        // The size must be set before the copy, because curl uses it to know how many bytes to
        // take. The copy lets the caller's body go away once Start returns.
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(postBody->size()));
        if (curl_easy_setopt(e, CURLOPT_COPYPOSTFIELDS, postBody->c_str()) != CURLE_OK) return false;
    }
    if (!header.name.empty()) {
        // "name;" is curl's way to send a header with an empty value.
        std::string line = header.value.empty() ? header.name + ";" : header.name + ": " + header.value;
        t.headers = curl_slist_append(nullptr, line.c_str());
        if (!t.headers) return false;
        curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headers);
    }
    return true;
}

HttpRequest Client::Start(const char* method, const std::string& url, const std::string* postBody,
                          const HttpHeader& header) {
    auto state = std::make_shared<State>();
    // Only recorded for the caller; the presence of postBody is what makes curl send a POST.
    state->method = method;
    state->url = url;
    HttpRequest handle(state);

    if (!HeaderIsSafe(header)) {
        // The value is never logged: it is usually a token.
        Log::Warn("http: request header \"" + header.name + "\" refused (bad name or a line break)");
        Fail(*state, "invalid request header");
        return handle;
    }
    if (!multi_) {
        Fail(*state, "HTTP client unavailable");
        return handle;
    }
    auto t = std::make_unique<Transfer>();
    t->state = state;
    t->easy = curl_easy_init();
    if (!t->easy) {
        Fail(*state, "HTTP client unavailable");
        return handle;
    }
    // The transfer is not in the map yet and was not added to the multi handle, so it is freed
    // directly here and not through Release.
    if (!Configure(*t, url, postBody, header) || curl_multi_add_handle(multi_, t->easy) != CURLM_OK) {
        curl_easy_cleanup(t->easy);
        curl_slist_free_all(t->headers);
        Fail(*state, "HTTP request could not be set up");
        return handle;
    }
    // Read before the move: argument evaluation order is unspecified, so t could already be empty
    // inside the emplace call.
    CURL* key = t->easy;
    transfers_.emplace(key, std::move(t));
    return handle;
}

void Client::Poll() {
    if (transfers_.empty()) return;
    int running = 0;
    // Does whatever work is possible now and returns without waiting; the callbacks run inside
    // this call.
    curl_multi_perform(multi_, &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        auto it = transfers_.find(msg->easy_handle);
        if (it == transfers_.end()) continue;
        Transfer& t = *it->second;
        State& s = *t.state;
        CURLcode result = msg->data.result;  // read before the handle is released
        long code = 0;
        curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &code);
        s.status = code;
        // Tested first, because the refused chunk also surfaces as a curl write error, whose
        // message would hide the real cause.
        if (t.tooLarge) {
            Fail(s, "the answer is larger than " + std::to_string(t.maxBytes) + " bytes");
        } else if (result == CURLE_OPERATION_TIMEDOUT) {
            char limit[32];
            // %g drops trailing zeros: 15000 ms prints as "15" and 2500 ms as "2.5".
            std::snprintf(limit, sizeof limit, "%g", t.timeLimitMs / 1000.0);
            Fail(s, std::string("no answer within ") + limit + " s");
        } else if (result != CURLE_OK) {
            Fail(s, t.errorBuffer[0] ? std::string(t.errorBuffer) : curl_easy_strerror(result));
        } else {
            s.done = true;
            // A status of 400 or more is still a complete answer: the body is kept and only the
            // error text is added.
            if (code >= 400)
                s.errorText = !s.statusLine.empty() ? s.statusLine : "HTTP error " + std::to_string(code);
        }
        // The state outlives this through the handles that share it; t dangles after the erase.
        Release(t);
        transfers_.erase(it);
    }
}

void Client::CancelAll() {
    // The map is emptied only after the loop, since erasing inside it would invalidate the
    // iteration.
    for (auto& [easy, t] : transfers_) {
        Release(*t);
        Fail(*t->state, "cancelled");
    }
    transfers_.clear();
}

// A request made while a scene runs without an HttpSystem would never finish: say so once.
void WarnIfUnpolled() {
    // Remembers just the latest scene warned about, so the message does not repeat for every
    // request made in it.
    static const Scene* warned = nullptr;
    Scene* scene = Scene::Current();
    if (scene && scene != warned && !scene->GetSystem<HttpSystem>()) {
        warned = scene;
        Log::Warn("http: the current scene has no HttpSystem; requests finish only through Http::Poll()");
    }
}

}  // namespace

HttpRequest Http::Get(const std::string& url, const HttpHeader& header) {
    WarnIfUnpolled();
    return Client::Get().Start("GET", url, nullptr, header);
}

HttpRequest Http::PostForm(const std::string& url, const HttpForm& fields, const HttpHeader& header) {
    WarnIfUnpolled();
    std::string body = EncodeForm(fields);
    return Client::Get().Start("POST", url, &body, header);
}

void Http::SetLimits(double seconds, std::size_t maxBytes) {
    // Seconds become whole milliseconds, 2.5 giving 2500; zero or a negative value becomes 0, for
    // which Configure sets no timeout.
    timeLimitMs = seconds > 0 ? static_cast<long>(seconds * 1000.0) : 0;
    maxAnswerBytes = maxBytes;
}

void Http::Poll() { Client::Get().Poll(); }
std::size_t Http::inFlight() { return Client::Get().inFlight(); }
void Http::CancelAll() { Client::Get().CancelAll(); }

// The fields {"a", "b c"} and {"d", "&"} give "a=b%20c&d=%26".
std::string Http::EncodeForm(const HttpForm& fields) {
    Client::Get();  // curl_global_init before the first escape
    std::string out;
    auto append = [&out](const std::string& text) {
        char* escaped = curl_easy_escape(nullptr, text.data(), static_cast<int>(text.size()));
        if (escaped) {
            out += escaped;
            curl_free(escaped);
        }
    };
    for (const auto& [name, value] : fields) {
        // After one field the output holds at least its '=', so this separates fields even when a
        // name is empty.
        if (!out.empty()) out += '&';
        append(name);
        out += '=';
        append(value);
    }
    return out;
}

}  // namespace eng
