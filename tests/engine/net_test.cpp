// The HTTP client against a small HTTP server on 127.0.0.1 run by the test itself, and the
// JSON helpers.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/net/http.h"
#include "engine/net/http_system.h"
#include "engine/net/json.h"
#include "engine/platform/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"

// Checks the HTTP client over real loopback sockets, and the JSON helpers on plain strings. HTTP
// tests start requests, then drive the client with PollUntilDone or with scene frames until the
// handles are done, and read status, body and error text after that. TestServer answers from its
// own threads and records what arrived, so a test can compare both ends. Client limits, the
// in-flight count and the log are reached through static calls and outlive a test. The environment
// declared here is handed to the openssl child process.
extern char** environ;

using namespace eng;
using namespace std::chrono_literals;

namespace {

// One request as the server saw it.
struct Seen {
    std::string method, target, body;
    // A header sent twice keeps its last value, since ReadRequest assigns by name.
    std::map<std::string, std::string> headers;  // names in lower case
};

// A tiny HTTP/1.1 server: one thread per connection, "Connection: close" answers.
//   /echo          200, the request body as the answer
//   /status/N      status N with the body "status N"
//   /gather/N      answers only once N requests to /gather/N are open at the same time
//                  (503 if that never happens within 20 s)
//   /to-file       302 to a file: address
class TestServer {
public:
    TestServer() {
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the kernel pick a free port, so runs side by side do not collide;
        // getsockname below reads back the number for Url.
        addr.sin_port = 0;
        if (bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(listener_, 64) != 0)
            ADD_FAILURE() << "test server cannot listen";
        socklen_t len = sizeof addr;
        getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        // Started last, from the constructor body, because the loop uses the listener and also the
        // mutex and flag, which are declared after the thread member.
        acceptor_ = std::thread([this] { AcceptLoop(); });
    }
    // The order matters. The flag and the notify release handlers waiting in /gather, the acceptor
    // is joined first because it is the one thread that adds to workers_, and the listener is
    // closed once nothing polls it.
    ~TestServer() {
        {
            // Setting the flag under the mutex keeps a /gather handler from missing the wake-up
            // between testing its condition and going to sleep.
            std::lock_guard lock(mu_);
            stopping_ = true;
        }
        cv_.notify_all();
        acceptor_.join();
        for (auto& t : workers_) t.join();
        close(listener_);
    }

    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    std::vector<Seen> seen() {
        // Returns a copy taken under the lock, because handler threads may still be appending.
        std::lock_guard lock(mu_);
        return seen_;
    }

private:
    void AcceptLoop() {
        while (true) {
            {
                std::lock_guard lock(mu_);
                if (stopping_) return;
            }
            pollfd p{listener_, POLLIN, 0};
            // A timeout or an error goes back to the stopping_ check. A plain blocking accept
            // could keep the destructor waiting in join for a connection that does not come.
            if (poll(&p, 1, 20) <= 0) continue;
            int fd = accept(listener_, nullptr, nullptr);
            if (fd < 0) continue;
            // No lock is needed: this thread alone touches workers_ until the destructor has
            // joined it.
            workers_.emplace_back([this, fd] { Serve(fd); });
        }
    }

    // Reads up to the blank line, splits the request line and headers, then reads on until the
    // body has Content-Length bytes. False means the peer closed, timed out or spoke TLS, and
    // Serve then closes the connection without an answer or a record.
    static bool ReadRequest(int fd, Seen& req) {
        timeval limit{10, 0};  // a client that never finishes its request is dropped
        // The limit covers a single recv, not the whole request. When it expires recv returns -1,
        // handled below like a closed connection.
        setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
        std::string data;
        char buf[4096];
        std::size_t headerEnd = std::string::npos;
        // Searches the whole buffer again after each read, so a blank line split across two recv
        // calls is still found.
        while ((headerEnd = data.find("\r\n\r\n")) == std::string::npos) {
            ssize_t n = recv(fd, buf, sizeof buf, 0);
            if (n <= 0) return false;
            data.append(buf, static_cast<std::size_t>(n));
            // The buffer has at least one byte here, since n was positive. Dropping the connection
            // now makes the TLS client fail at once instead of after the receive timeout.
            if (static_cast<unsigned char>(data[0]) == 0x16) return false;  // a TLS hello: not for us
        }
        std::string head = data.substr(0, headerEnd);
        std::size_t lineEnd = head.find("\r\n");
        std::string requestLine = head.substr(0, lineEnd);
        // First and last space bound the target: "GET /echo HTTP/1.1" has them at 3 and 9, so five
        // characters from index 4 give "/echo".
        std::size_t sp1 = requestLine.find(' '), sp2 = requestLine.rfind(' ');
        req.method = requestLine.substr(0, sp1);
        req.target = requestLine.substr(sp1 + 1, sp2 - sp1 - 1);
        // The head was cut before the blank line, so a request without headers has no line break
        // left and the loop is skipped.
        std::size_t pos = lineEnd == std::string::npos ? head.size() : lineEnd + 2;
        while (pos < head.size()) {
            std::size_t end = head.find("\r\n", pos);
            // The last header line has no line break inside the head. It ends at the head's size,
            // and pos then lands past it and stops the loop.
            if (end == std::string::npos) end = head.size();
            std::string line = head.substr(pos, end - pos);
            std::size_t colon = line.find(':');
            if (colon != std::string::npos) {
                std::string name = line.substr(0, colon);
                // Header names are case-insensitive, so tests can look them up in lower case
                // however the client wrote them. The unsigned cast matters because tolower is
                // undefined for negative char values.
                for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                std::size_t v = line.find_first_not_of(' ', colon + 1);
                // A header with an empty value finds no non-space character; without this case
                // substr would throw on npos.
                req.headers[name] = v == std::string::npos ? "" : line.substr(v);
            }
            pos = end + 2;
        }
        std::size_t length = req.headers.count("content-length") ? std::stoul(req.headers["content-length"]) : 0;
        // The reads above may already have taken some or all of the body along with the headers;
        // the loop fetches just the rest.
        req.body = data.substr(headerEnd + 4);
        while (req.body.size() < length) {
            ssize_t n = recv(fd, buf, sizeof buf, 0);
            if (n <= 0) return false;
            req.body.append(buf, static_cast<std::size_t>(n));
        }
        return true;
    }

    static void Send(int fd, int status, const std::string& reason, const std::string& body,
                     const std::string& extra = "") {
        // The extra headers go in unchanged before Content-Length, so a non-empty value has to end
        // with its own line break.
        std::string out = "HTTP/1.1 " + std::to_string(status) + " " + reason + "\r\n" + extra +
                          "Content-Length: " + std::to_string(body.size()) +
                          "\r\nConnection: close\r\n\r\n" + body;
        std::size_t sent = 0;
        while (sent < out.size()) {
            // One send may take part of the data, hence the loop. MSG_NOSIGNAL turns a client that
            // hung up, as after a cancel or a time limit, into an error return instead of a
            // SIGPIPE that would end the test process.
            ssize_t n = send(fd, out.data() + sent, out.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) break;
            sent += static_cast<std::size_t>(n);
        }
    }

    void Serve(int fd) {
        Seen req;
        if (ReadRequest(fd, req)) {
            {
                std::lock_guard lock(mu_);
                // Recorded before the answer goes out, so a test that has its answer finds the
                // request in seen().
                seen_.push_back(req);
            }
            if (req.target == "/echo") {
                Send(fd, 200, "OK", req.body);
            } else if (req.target.starts_with("/status/")) {
                // "/status/" is 8 characters long, so "/status/404" gives 404; "/gather/" has the
                // same length.
                int code = std::stoi(req.target.substr(8));
                Send(fd, code, code == 404 ? "Not Found" : "Whatever", "status " + std::to_string(code));
            } else if (req.target.starts_with("/gather/")) {
                int want = std::stoi(req.target.substr(8));
                std::unique_lock lock(mu_);
                // The count belongs to the server and does not go down, so a test needs a new
                // server for a second group: after six arrivals another /gather/6 would be
                // answered at once.
                ++gathered_;
                cv_.notify_all();
                // Waiting releases the mutex, which lets the other handlers in to raise the count.
                // stopping_ also ends the wait, so the destructor does not sit out the 20 s.
                bool all = cv_.wait_for(lock, 20s, [&] { return gathered_ >= want || stopping_; });
                // Unlocked before sending so that a slow client does not hold up the other
                // handlers.
                lock.unlock();
                Send(fd, all ? 200 : 503, all ? "OK" : "Unavailable", "gathered");
            } else if (req.target == "/to-file") {
                Send(fd, 302, "Found", "", "Location: file:///etc/hostname\r\n");
            } else {
                Send(fd, 404, "Not Found", "");
            }
        }
        close(fd);
    }

    int listener_ = -1;
    int port_ = 0;
    std::thread acceptor_;
    std::vector<std::thread> workers_;
    // Guards stopping_, gathered_ and seen_, which are shared between the handler threads, the
    // acceptor and the test.
    std::mutex mu_;
    std::condition_variable cv_;
    bool stopping_ = false;
    int gathered_ = 0;
    std::vector<Seen> seen_;
};

// Polls until every request is done; a hang guard, not a timing check.
bool PollUntilDone(const std::vector<HttpRequest>& requests) {
    auto deadline = std::chrono::steady_clock::now() + 30s;
    while (std::chrono::steady_clock::now() < deadline) {
        // Without a scene nothing else drives the client in these tests, so requests advance
        // through this call.
        Http::Poll();
        bool all = true;
        for (auto& r : requests) all = all && r.done();
        if (all) return true;
        std::this_thread::sleep_for(1ms);
    }
    return false;
}
bool PollUntilDone(const HttpRequest& r) { return PollUntilDone(std::vector<HttpRequest>{r}); }

// A port on which nothing listens.
int ClosedPort() {
    // The socket is bound but not set to listen, so the kernel hands out a free port number.
    // Closing it releases the number, so callers should use it soon.
    int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len);
    close(s);
    return ntohs(addr.sin_port);
}

}  // namespace

TEST(Http, PostFormEncodesEveryNameAndValueInOrder) {
    TestServer server;
    HttpForm fields = {{"login", "two words"},
                       {"pass&word", "a=b&c"},
                       {"name", "Zo\xC3\xAB \xE2\x9C\x93"},  // "Zoë ✓"
                       {"plus", "1+1"},
                       {"empty", ""},
                       {"safe", "Az09-._~"}};
    HttpRequest req = Http::PostForm(server.Url("/echo"), fields);
    ASSERT_TRUE(PollUntilDone(req));

    // Letters, digits and "-._~" stay as they are; other bytes become % and two hex digits. A
    // space is %20, and a plus is %2B because form decoders read a bare plus as a space. UTF-8 is
    // escaped byte by byte, so the bytes C3 AB become %C3%AB.
    const std::string expected =
        "login=two%20words&pass%26word=a%3Db%26c&name=Zo%C3%AB%20%E2%9C%93&plus=1%2B1&empty=&safe=Az09-._~";
    EXPECT_EQ(Http::EncodeForm(fields), expected);
    ASSERT_TRUE(req.ok()) << req.errorText();
    EXPECT_EQ(req.status(), 200);
    EXPECT_EQ(req.body(), expected);  // the server echoes what it was sent
    EXPECT_TRUE(req.errorText().empty());
    auto seen = server.seen();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, "POST");
    EXPECT_EQ(seen[0].headers["content-type"], "application/x-www-form-urlencoded");
}

TEST(Http, SendsTheOneCustomHeader) {
    TestServer server;
    HttpRequest get = Http::Get(server.Url("/echo"), {"authorization", "Bearer abc.123"});
    HttpRequest post = Http::PostForm(server.Url("/echo"), {{"code", "12345"}}, {"X-Empty", ""});
    HttpRequest none = Http::Get(server.Url("/echo"));
    ASSERT_TRUE(PollUntilDone({get, post, none}));
    ASSERT_TRUE(get.ok() && post.ok() && none.ok());

    // The three requests run on separate connections and may arrive in any order, so they are told
    // apart by the header they carry.
    std::map<std::string, Seen> byMethodAndHeader;
    for (auto& s : server.seen()) {
        if (s.headers.count("authorization")) {
            EXPECT_EQ(s.method, "GET");
            EXPECT_EQ(s.headers["authorization"], "Bearer abc.123");
            byMethodAndHeader["auth"] = s;
        } else if (s.headers.count("x-empty")) {
            EXPECT_EQ(s.method, "POST");
            EXPECT_EQ(s.headers["x-empty"], "");
            EXPECT_EQ(s.body, "code=12345");
            byMethodAndHeader["empty"] = s;
        } else {
            byMethodAndHeader["none"] = s;
        }
    }
    // Three keys mean that no header leaked into another request: had the plain GET carried
    // authorization too, there would be two.
    EXPECT_EQ(byMethodAndHeader.size(), 3u);
}

TEST(Http, HeaderThatWouldBreakTheRequestIsRefused) {
    TestServer server;
    Log::Take();
    std::vector<HttpHeader> bad = {{"authorization", "Bearer x\r\nX-Injected: 1"},
                                   {"authorization", "Bearer x\nsecret-tail"},
                                   {"bad name", "v"},
                                   {"bad:name", "v"}};
    for (const auto& h : bad) {
        HttpRequest req = Http::Get(server.Url("/echo"), h);
        // No Poll has run, so the refusal must happen inside Get itself.
        ASSERT_TRUE(req.done()) << h.name;  // refused before anything is sent
        EXPECT_TRUE(req.transportError());
        EXPECT_FALSE(req.ok());
        EXPECT_EQ(req.status(), 0);
    }
    EXPECT_EQ(Http::inFlight(), 0u);
    EXPECT_TRUE(server.seen().empty());
    EXPECT_TRUE(Log::Contains("refused"));
    // The log line may say that a header was refused but must not quote its value, which can hold
    // a bearer token.
    EXPECT_FALSE(Log::Contains("secret-tail"));
    EXPECT_FALSE(Log::Contains("Injected"));
}

TEST(Http, StatusOf400OrMoreIsAnHttpFailureWithItsBody) {
    TestServer server;
    struct Case {
        int status;
        bool ok;
    };
    // 399 and 400 sit on either side of the line between success and failure.
    const Case cases[] = {{200, true}, {204, true}, {399, true}, {400, false},
                          {401, false}, {404, false}, {500, false}, {503, false}};
    std::vector<HttpRequest> reqs;
    for (const auto& c : cases) reqs.push_back(Http::Get(server.Url("/status/" + std::to_string(c.status))));
    ASSERT_TRUE(PollUntilDone(reqs));
    for (std::size_t i = 0; i < reqs.size(); ++i) {
        const auto& c = cases[i];
        const auto& r = reqs[i];
        SCOPED_TRACE(c.status);
        EXPECT_EQ(r.status(), c.status);
        EXPECT_EQ(r.ok(), c.ok);
        EXPECT_FALSE(r.transportError());
        EXPECT_EQ(r.httpError(), !c.ok);
        // The test server writes its text after a 204 as well, but HTTP gives that status no body,
        // so there is nothing to compare.
        if (c.status != 204) {
            EXPECT_EQ(r.body(), "status " + std::to_string(c.status));
        }
        EXPECT_EQ(r.errorText().empty(), c.ok);
    }
    // Index 5 is the 404 case, the one for which the server sends a real reason phrase; the error
    // text is the status line as received.
    EXPECT_EQ(reqs[5].errorText(), "HTTP/1.1 404 Not Found");
}

TEST(Http, TransportFailuresAreToldApartFromStatuses) {
    TestServer server;
    // Url("") is the prefix followed by the port, so cutting the prefix leaves the digits.
    const std::string plainPort = server.Url("").substr(std::string("http://127.0.0.1:").size());
    const std::string urls[] = {
        "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/",  // refused connection
        "https://127.0.0.1:" + plainPort + "/echo",                // TLS to a plain server
        "file:///etc/hostname",                                    // not the web
        server.Url("/to-file"),                                    // redirected off the web
        "not an address",
        "",
    };
    std::vector<HttpRequest> reqs;
    for (const auto& u : urls) reqs.push_back(Http::Get(u));
    ASSERT_TRUE(PollUntilDone(reqs));
    for (std::size_t i = 0; i < reqs.size(); ++i) {
        SCOPED_TRACE(urls[i]);
        EXPECT_TRUE(reqs[i].transportError());
        EXPECT_FALSE(reqs[i].httpError());
        EXPECT_FALSE(reqs[i].ok());
        EXPECT_FALSE(reqs[i].errorText().empty());
        EXPECT_TRUE(reqs[i].body().empty());
    }
    EXPECT_EQ(reqs[0].status(), 0);
    EXPECT_EQ(Http::inFlight(), 0u);
}

TEST(Http, ManyRequestsAreInFlightAtOnce) {
    TestServer server;
    // The server holds every /gather/6 answer until all six are open together.
    std::vector<HttpRequest> reqs;
    // A client that ran requests one after another would leave the first waiting for partners
    // until the server's 20 s ran out, and it would get 503 instead of 200.
    for (int i = 0; i < 6; ++i) reqs.push_back(Http::Get(server.Url("/gather/6")));
    for (int i = 0; i < 3; ++i) reqs.push_back(Http::PostForm(server.Url("/echo"), {{"n", std::to_string(i)}}));
    // Requests count as in flight from the call that makes them, before the first Poll: 6 + 3 = 9.
    EXPECT_EQ(Http::inFlight(), 9u);
    ASSERT_TRUE(PollUntilDone(reqs));
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(reqs[i].status(), 200);
        EXPECT_EQ(reqs[i].body(), "gathered");
    }
    for (int i = 0; i < 3; ++i) EXPECT_EQ(reqs[6 + i].body(), "n=" + std::to_string(i));
    EXPECT_EQ(Http::inFlight(), 0u);
}

TEST(Http, CancelAllEndsRunningRequestsAsTransportFailures) {
    TestServer server;
    HttpRequest held = Http::Get(server.Url("/gather/2"));  // never gets its partner
    // Gives the transfer a chance to start, so that the cancel meets a request under way.
    Http::Poll();
    Http::CancelAll();
    EXPECT_TRUE(held.done());
    EXPECT_TRUE(held.transportError());
    EXPECT_EQ(held.errorText(), "cancelled");
    EXPECT_EQ(Http::inFlight(), 0u);

    // A handle that was not given a request counts as done and failed, so a loop waiting on it
    // ends.
    HttpRequest empty;
    EXPECT_TRUE(empty.done());
    EXPECT_FALSE(empty.ok());
    EXPECT_TRUE(empty.transportError());
}

TEST(Http, ASlowOrOversizedAnswerEndsAsATransportFailureThatSaysWhy) {
    TestServer server;
    // Half a second and 1000 bytes. The slow request would otherwise be held for 20 s, and the big
    // answer is "text=" plus 2000 characters, 2005 bytes; the small one is 10 bytes and fits.
    Http::SetLimits(0.5, 1000);
    HttpRequest slow = Http::Get(server.Url("/gather/2"));  // never gets its partner
    HttpRequest big = Http::PostForm(server.Url("/echo"), {{"text", std::string(2000, 'x')}});
    HttpRequest small = Http::PostForm(server.Url("/echo"), {{"text", "short"}});
    const auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(PollUntilDone({slow, big, small}));
    // Well below the server's 20 s wait, so passing shows that the client's own limit ended the
    // slow request.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 5s);
    // The limits outlive this test, so they are widened again to 15 s and 4 MiB for those that
    // follow.
    Http::SetLimits(15, 4u << 20);
    EXPECT_TRUE(slow.transportError());
    EXPECT_EQ(slow.errorText(), "no answer within 0.5 s");
    EXPECT_TRUE(big.transportError());
    EXPECT_EQ(big.errorText(), "the answer is larger than 1000 bytes");
    // Whatever part had arrived is not handed out as if it were the answer.
    EXPECT_EQ(big.body(), "");
    EXPECT_TRUE(small.ok());
}

namespace {

// Sends one request from a routine and notes what it saw after the await.
class Fetcher : public Component {
public:
    std::string url;
    // Has to be set before the first frame runs Start, because Run writes through it without a
    // check.
    std::vector<std::string>* journal = nullptr;
    void Start() override { StartCoroutine(Run()); }
    Routine Run() {
        // The handle is a local of the coroutine, so it lives in the coroutine's frame and is
        // still there when the routine resumes.
        HttpRequest req = Http::Get(url);
        journal->push_back("sent");
        co_await req;
        journal->push_back(req.ok() ? "ok:" + req.body() : "failed:" + req.errorText());
    }
};

}  // namespace

TEST(Http, RoutineAwaitsTheAnswerInTheScene) {
    TestServer server;
    Scene scene;
    scene.AddSystem<HttpSystem>();
    std::vector<std::string> journal, lostJournal;

    auto* fetcher = scene.CreateObject("Fetcher")->AddComponent<Fetcher>();
    fetcher->url = server.Url("/status/200");
    fetcher->journal = &journal;
    // A second routine whose object dies while its request runs: it never resumes.
    GameObject* doomed = scene.CreateObject("Doomed");
    auto* lost = doomed->AddComponent<Fetcher>();
    lost->url = server.Url("/echo");
    lost->journal = &lostJournal;

    // One frame runs Start and takes the routine as far as its await, so the journal holds just
    // "sent".
    scene.Frame(1 / 60.0f);
    EXPECT_EQ(journal, std::vector<std::string>{"sent"});
    // Destroyed after the request went out, so an answer can still arrive for a routine whose
    // object is gone.
    scene.Destroy(doomed);
    auto deadline = std::chrono::steady_clock::now() + 30s;
    while (journal.size() < 2 && std::chrono::steady_clock::now() < deadline) {
        scene.Frame(1 / 60.0f);
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_EQ(journal, (std::vector<std::string>{"sent", "ok:status 200"}));
    // Frames go on until the lost request has ended too. Checking its journal earlier would prove
    // nothing, as the answer might not have come yet.
    while (Http::inFlight() > 0 && std::chrono::steady_clock::now() < deadline) {
        scene.Frame(1 / 60.0f);
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_EQ(lostJournal, std::vector<std::string>{"sent"});
}

TEST(Http, SceneWithoutHttpSystemIsReported) {
    Scene scene;
    Log::Take();
    // The missing system is reported when the request is made. The request still runs, driven by
    // PollUntilDone, and the closed port ends it quickly.
    HttpRequest req = Http::Get("http://127.0.0.1:" + std::to_string(ClosedPort()) + "/");
    EXPECT_TRUE(Log::Contains("no HttpSystem"));
    ASSERT_TRUE(PollUntilDone(req));
}

// A server whose certificate nobody vouches for must be refused.
TEST(Http, SelfSignedCertificateIsRefused) {
    namespace fs = std::filesystem;
    if (system("command -v openssl >/dev/null 2>&1") != 0) GTEST_SKIP() << "openssl is not installed";
    // The process id keeps test runs at the same time out of each other's directory.
    fs::path dir = fs::temp_directory_path() / ("rowbreaker-tls-" + std::to_string(getpid()));
    fs::create_directories(dir);
    std::string key = (dir / "key.pem").string(), cert = (dir / "cert.pem").string();
    std::string make = "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 "
                       "-addext subjectAltName=IP:127.0.0.1 -keyout '" + key + "' -out '" + cert +
                       "' >/dev/null 2>&1";
    ASSERT_EQ(system(make.c_str()), 0);

    std::string port = std::to_string(ClosedPort());
    std::vector<std::string> args = {"openssl", "s_server", "-quiet", "-www", "-accept", "127.0.0.1:" + port,
                                     "-cert", cert, "-key", key};
    // posix_spawnp takes a null-terminated array of char pointers. They point into args, which
    // must stay unchanged until the call returns.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Sends the child's standard output and error to /dev/null, keeping them out of the test's own
    // output.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    ASSERT_EQ(posix_spawnp(&pid, "openssl", &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);

    // Wait until it listens (a refused connection means not yet).
    HttpRequest req;
    for (int attempt = 0; attempt < 200; ++attempt) {
        req = Http::Get("https://127.0.0.1:" + port + "/");
        ASSERT_TRUE(PollUntilDone(req));
        // Leaving out the first letter matches both "Connect" and "connect". Another error, or
        // none, means the server was reached. 200 tries with 50 ms pauses allow about 10 s for it
        // to start.
        if (req.errorText().find("onnect") == std::string::npos) break;
        std::this_thread::sleep_for(50ms);
    }
    // The child is stopped and reaped before the checks, because s_server runs until it is told to
    // end.
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    fs::remove_all(dir);

    EXPECT_TRUE(req.transportError());
    EXPECT_FALSE(req.ok());
    EXPECT_NE(req.errorText().find("certificate"), std::string::npos) << req.errorText();
}

TEST(Json, MalformedTextGivesNothingAndALogLineWithoutTheText) {
    const std::string broken[] = {"", "{", "{\"a\":}", "[1,2", "nul", "{\"a\":1} trailing",
                                  "{\"token\":\"SECRET-TOKEN", "{\"a\":1,}", "\xFF\xFE"};
    for (const auto& text : broken) {
        SCOPED_TRACE(text);
        Log::Take();
        EXPECT_FALSE(Json::Parse(text, "login answer").has_value());
        // The log names the label passed to Parse in place of the text, since a login answer can
        // hold a token.
        EXPECT_TRUE(Log::Contains("json: login answer is malformed"));
        EXPECT_FALSE(Log::Contains("SECRET"));
    }
    // Spaces around the value are fine, unlike the word after the object in the broken list.
    auto fine = Json::Parse(" {\"a\": [1, 2]} ");
    ASSERT_TRUE(fine.has_value());
    EXPECT_EQ((*fine)["a"][1], 2);
}

TEST(Json, DumpIsCompactInFieldOrderAndNeverThrows) {
    JsonValue v;
    v["tnt"] = 10;
    v["coin"] = 0;
    v["allUnlockedLevel"] = JsonValue::array({{{"id", 0}, {"star", 3}}});
    v["name"] = "Zo\xC3\xAB";
    // Fields come out in the order they were added, not sorted: "tnt" stays before "coin".
    EXPECT_EQ(Json::Dump(v), "{\"tnt\":10,\"coin\":0,\"allUnlockedLevel\":[{\"id\":0,\"star\":3}],\"name\":\"Zo\xC3\xAB\"}");

    JsonValue bad = {{"text", std::string("ok\xFF")}};  // invalid UTF-8
    // The stray byte FF is replaced by U+FFFD, which is EF BF BD in UTF-8, so bad text still gives
    // valid output.
    EXPECT_EQ(Json::Dump(bad), "{\"text\":\"ok\xEF\xBF\xBD\"}");

    auto back = Json::Parse(Json::Dump(v));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, v);
}

TEST(Json, ReadKeepsDefaultsForMissingKeysAndRejectsWrongKinds) {
    auto obj = *Json::Parse(R"({"i":7,"neg":-3,"big":3000000000,"f":2.5,"whole":4.0,"s":"x","b":true,"n":null,
                               "arr":[1],"sub":{"k":1}})");
    std::int32_t i = -1;
    EXPECT_TRUE(Json::Read(obj, "i", i));
    EXPECT_EQ(i, 7);
    // A missing key counts as success and leaves the variable alone: it still holds the 7 read
    // before, and is not reset.
    EXPECT_TRUE(Json::Read(obj, "missing", i));
    EXPECT_EQ(i, 7);
    EXPECT_TRUE(Json::Read(obj, "n", i));  // null reads as missing
    EXPECT_EQ(i, 7);
    // 4.0 has no fraction, so it reads as the integer 4, while 2.5 under "f" is refused below.
    EXPECT_TRUE(Json::Read(obj, "whole", i));
    EXPECT_EQ(i, 4);
    EXPECT_TRUE(Json::Read(obj, "neg", i));
    EXPECT_EQ(i, -3);
    // "big" is a number, but 3000000000 is above the 32-bit maximum of 2147483647; the 64-bit read
    // further down accepts it. A refused read must leave the variable at 11.
    for (const char* wrong : {"big", "f", "s", "b", "arr", "sub"}) {
        SCOPED_TRACE(wrong);
        std::int32_t before = 11;
        EXPECT_FALSE(Json::Read(obj, wrong, before));
        EXPECT_EQ(before, 11);
    }
    std::int64_t wide = 0;
    EXPECT_TRUE(Json::Read(obj, "big", wide));
    EXPECT_EQ(wide, 3000000000LL);

    std::string s = "default";
    EXPECT_FALSE(Json::Read(obj, "i", s));
    EXPECT_TRUE(Json::Read(obj, "s", s));
    EXPECT_EQ(s, "x");
    float f = 0;
    EXPECT_TRUE(Json::Read(obj, "f", f));
    EXPECT_EQ(f, 2.5f);
    EXPECT_FALSE(Json::Read(obj, "s", f));
    bool b = false;
    EXPECT_TRUE(Json::Read(obj, "b", b));
    EXPECT_TRUE(b);
    // Kinds are not converted: 7 does not become true, just as it did not become a string above.
    EXPECT_FALSE(Json::Read(obj, "i", b));

    // Reading from something that is not an object.
    EXPECT_FALSE(Json::Read(obj["arr"], "i", i));
    // A null value behaves like an object without the key, so this succeeds, while the array in
    // the line before is a wrong kind.
    EXPECT_TRUE(Json::Read(JsonValue(), "i", i));
    EXPECT_EQ(Json::Member(obj, "sub")->at("k"), 1);
    // Member gives a null pointer both for an absent key and for a value that is not an object, so
    // callers test the result before using it.
    EXPECT_EQ(Json::Member(obj, "nope"), nullptr);
    EXPECT_EQ(Json::Member(obj["arr"], "k"), nullptr);
}
