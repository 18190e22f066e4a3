// The account windows played through the driver against the real backend on 127.0.0.1:
// registration, the mailed code, activation, the remembered log-in across a restart, log-out,
// the form checks' messages and a server that has gone.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <chrono>
#include <ctime>
#include <iterator>
#include <thread>

#include "../backend/server_process.h"
#include "engine/net/http.h"
#include "game_process.h"

namespace {

namespace fs = std::filesystem;
using e2e::GameProcess;
using e2e::Json;
using e2e::TempDir;

// Ends with a slash so that callers can append a window's path directly: kWin + "Login/Main/User"
// is "Canvas/SimpleLogin/Login/Main/User".
const std::string kWin = "Canvas/SimpleLogin/";

// The order of the members matters: dir must exist before server is given its path, and server
// before started calls Start. They go in reverse order, so the server is destroyed before the
// folder it was given. A test asserts started before it relies on Url.
struct Backend {
    TempDir dir;
    rbtest::ServerProcess server{dir.path(), ""};
    bool started = server.Start();
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(server.Port()) + "/api/v1/"; }
    std::string MailedCode() const {
        // The mails are named by the time they were sent: the code of the last one.
        std::vector<fs::path> mails;
        // The iterator throws on a missing folder, so a server that has written no mail yet yields
        // an empty list and, from there, an empty code.
        if (fs::exists(dir.path() + "/mail"))
            for (const auto& e : fs::directory_iterator(dir.path() + "/mail")) mails.push_back(e.path());
        std::sort(mails.begin(), mails.end());
        if (mails.empty()) return "";
        std::ifstream in(mails.back());
        std::string text((std::istreambuf_iterator<char>(in)), {});
        auto at = text.find("Code: ");
        // "Code: " is six characters long, so at + 6 is where the code begins, and five characters
        // are taken: "Code: AB12C" gives "AB12C". A mail without the mark gives "", as having no
        // mail does, so a caller that needs a code checks its size.
        return at == std::string::npos ? "" : text.substr(at + 6, 5);
    }
};

// A data folder whose config names the server (or none) and keeps every address local.
struct Install {
    // Declared before config, whose initial value is built from data.path().
    TempDir data;
    std::string config = data.path() + "/config.json";
    explicit Install(const std::string& server, double timeout = 3) {
        Json c{{"connectivityUrl", "http://127.0.0.1:1/"}, {"requestTimeout", timeout}};
        if (!server.empty()) c["serverURL"] = server;
        // The temporary stream is closed at the end of this statement, so the config is complete
        // on disk before a GameProcess is started with it.
        std::ofstream(config) << c.dump();
    }
    // Two games started from one Install share the data folder, so the second finds what the first
    // has saved. A fresh Install stands for another machine.
    std::vector<std::string> Args() const {
        return {"--data-dir", data.path(), "--config", config, "--seed", "3"};
    }
};

// A refused command is recorded with EXPECT, so the test runs on and still gets the answer. The
// is_object check comes first because value() throws on anything that is not an object.
Json Ok(GameProcess& g, const Json& cmd) {
    Json r = g.Send(cmd);
    EXPECT_TRUE(r.is_object() && r.value("ok", false)) << cmd.dump() << " -> " << r.dump();
    return r;
}
void Click(GameProcess& g, const std::string& path) { Ok(g, {{"cmd", "click"}, {"path", path}}); }
void Advance(GameProcess& g, float s) { Ok(g, {{"cmd", "advance"}, {"seconds", s}}); }
void Type(GameProcess& g, const std::string& path, const std::string& text) {
    Ok(g, {{"cmd", "type"}, {"path", path}, {"text", text}});
}
Json Find(GameProcess& g, const std::string& path) { return g.Send({{"cmd", "find"}, {"path", path}}); }
// An answer without an "active" member counts as not shown, so a test that needs the window there
// should assert Shown before clicking in it.
bool Shown(GameProcess& g, const std::string& path) { return Find(g, path).value("active", false); }
std::string Log(GameProcess& g) {
    std::string all;
    // Kept whole: a loop straight over the answer's member would outlive the answer.
    const Json answer = g.Send({{"cmd", "log"}});
    if (answer.is_object() && answer.contains("lines"))
        for (auto& l : answer["lines"]) all += l.get<std::string>() + "\n";
    return all;
}

// Steps (with a little real time between) until no request is in flight, then lets the windows
// finish sliding.
Json Settle(GameProcess& g) {
    Json s;
    // The 400 rounds sleep 10 ms each, so a request gets at least 4 s of real time to end. Running
    // out of rounds is no failure here: the state is returned with the request still in flight,
    // and the caller's own checks have to notice it.
    for (int i = 0; i < 400; ++i) {
        g.Step(2);
        s = g.State();
        if (s["online"]["requestsInFlight"] == 0) break;
        usleep(10000);
    }
    Advance(g, 1.0f);
    // Asked for again, because s was read before the last second of game time and would show the
    // windows still on their way.
    return g.State();
}

// Reads the notice, then closes it.
std::string TakeNotice(GameProcess& g) {
    // The text comes from this snapshot, taken before the click closes the window. With no notice
    // shown the result is "", which lets a caller drain several notices in a loop and makes a
    // comparison with an expected text fail.
    Json s = g.State();
    if (!s["online"]["noticeShown"].get<bool>()) return "";
    Click(g, kWin + "Notice/Main/NoticeGroup/OK");
    Advance(g, 1.0f);
    return s["online"]["lastNotice"];
}

// The assertion at the end leaves only this helper, not the test that called it, so a test goes on
// after a failed start and its later clicks may fail as well.
void ToMainMenu(GameProcess& g) {
    Ok(g, {{"cmd", "prefs.set"}, {"key", "Policy"}, {"int", 1}});
    Advance(g, 3.5f);
    Click(g, "Canvas/StartMenu/Main/PlayAsGuest");
    Advance(g, 1.5f);
    // The daily reward panel may or may not be open at this point. It is closed only when shown,
    // because a click that is refused would fail the test through Ok.
    if (Shown(g, "Canvas/DailyReward/RewardPanel/Main/Close")) {
        Click(g, "Canvas/DailyReward/RewardPanel/Main/Close");
        Advance(g, 0.5f);
    }
    ASSERT_EQ(g.State()["screen"], "MainMenu");
}

void FillRegistration(GameProcess& g, const std::string& name, const std::string& mail, const std::string& pass,
                      const std::string& confirm) {
    const std::string f = kWin + "Register/Main/";
    // Each field is emptied first, as a player would.
    for (auto [field, text] : {std::pair{"UserName", name}, {"Email", mail}, {"Password", pass}, {"Confirm", confirm}}) {
        // Each '\b' is a backspace, and 64 of them are more than any text typed in these forms, so
        // a value left by an earlier attempt never mixes with the new one. The tab ends the entry
        // in each field.
        Type(g, f + field, std::string(64, '\b') + text + "\t");
    }
}

// The process number modulo 100000 adds at most five digits: process 123456 turns "ann" into
// "ann23456". Within one run the same base gives the same name again, so players who must differ
// need different bases.
std::string UniqueName(const char* base) { return std::string(base) + std::to_string(::getpid() % 100000); }

// Two games run one after the other on the same Install and the same backend. What the second
// finds in the log-in form can only come from what the first left behind.
TEST(OnlineWindows, RegisterActivateRememberRestartAndLogOut) {
    Backend backend;
    ASSERT_TRUE(backend.started);
    Install install(backend.Url());
    const std::string name = UniqueName("ann"), mail = name + "@example.test", pass = "secret1";
    {
        GameProcess g(install.Args());
        ToMainMenu(g);
        Click(g, "Canvas/MainMenu/Register");
        Advance(g, 1.0f);
        FillRegistration(g, name, mail, pass, pass);
        // Return in the last field submits the form.
        Type(g, kWin + "Register/Main/Confirm", "\n");
        // The answer must be in before the notice is read, and the mail is looked up only after
        // that.
        Settle(g);
        EXPECT_EQ(TakeNotice(g),
                  "Register Success, We have sent a code to your email. Login and active account to win reward");
        EXPECT_FALSE(Shown(g, kWin + "Register"));
        const std::string code = backend.MailedCode();
        // MailedCode returns "" when there is no mail or no code in it, so the size check stops
        // the test before an empty code is typed into the activation form.
        ASSERT_EQ(code.size(), 5u);

        Click(g, "Canvas/MainMenu/Login");
        Advance(g, 1.0f);
        Type(g, kWin + "Login/Main/User", name);
        Type(g, kWin + "Login/Main/Password", pass);
        Click(g, kWin + "Login/Main/Remember");
        Click(g, kWin + "Login/Main/LoginButton");
        Json s = Settle(g);
        EXPECT_TRUE(s["online"]["loggedIn"].get<bool>());
        EXPECT_EQ(s["online"]["userName"], name);
        // Logging in works before activation. The status is 0 here and is expected to be 1 in the
        // second game, after the mailed code has been accepted.
        EXPECT_EQ(s["online"]["activeStatus"], 0);
        EXPECT_FALSE(Shown(g, kWin + "Login"));
        EXPECT_EQ(Find(g, "Canvas/MainMenu/UserName")["text"], [&] {
            std::string up = name;
            // The menu shows the name in capitals, "ann23456" as "ANN23456". The cast to unsigned
            // char is needed because toupper is undefined for negative values other than EOF.
            for (char& c : up) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            return up;
        }());
        // Not activated: the offer, then the form with the mailed code.
        ASSERT_TRUE(Shown(g, kWin + "ActiveNotice"));
        Click(g, kWin + "ActiveNotice/Main/ActiveNow");
        Advance(g, 1.0f);
        Click(g, kWin + "Active/Main/ActiveButton");
        Settle(g);
        EXPECT_EQ(TakeNotice(g), "Code cannot be blank!");
        Type(g, kWin + "Active/Main/Code", "ZZZZZ\n");
        Settle(g);
        EXPECT_EQ(TakeNotice(g), "Invalidate code!");
        // The refused "ZZZZZ" is still in the field. Eight backspaces remove its five characters
        // before the real code is typed.
        Type(g, kWin + "Active/Main/Code", std::string(8, '\b') + code);
        Click(g, kWin + "Active/Main/ActiveButton");
        Settle(g);
        EXPECT_FALSE(Shown(g, kWin + "Active"));
        // Read before the quit command, since the log is fetched by asking the running game. The
        // password has by now been typed in both the registration and the log-in form.
        const std::string log = Log(g);
        EXPECT_EQ(log.find(pass), std::string::npos) << "the password reached the log";
        Ok(g, {{"cmd", "quit"}});
        // The first game must have ended before the second one opens the same data folder.
        g.Wait();
    }
    {
        // Started again: the form comes filled from the remembered log-in and the secret service.
        GameProcess g(install.Args());
        ToMainMenu(g);
        Click(g, "Canvas/MainMenu/Login");
        Advance(g, 1.0f);
        EXPECT_EQ(Find(g, kWin + "Login/Main/User")["value"], name);
        Json p = Find(g, kWin + "Login/Main/Password");
        // The driver reports the password field as stars, so only its length can be compared:
        // "secret1" must come back as seven of them. That it is the right password is shown by the
        // log-in that follows without any typing.
        EXPECT_EQ(p["value"], std::string(pass.size(), '*'));
        EXPECT_TRUE(Find(g, kWin + "Login/Main/Remember")["value"].get<bool>());
        Click(g, kWin + "Login/Main/LoginButton");
        Json s = Settle(g);
        ASSERT_TRUE(s["online"]["loggedIn"].get<bool>());
        EXPECT_EQ(s["online"]["activeStatus"], 1);
        EXPECT_EQ(s.dump().find(pass), std::string::npos);
        // Closes whatever notices follow the log-in, so that the one read after the log-out is the
        // log-out's own.
        while (!TakeNotice(g).empty()) {
        }
        if (Shown(g, "Canvas/DailyReward/RewardPanel/Main/Close")) {
            Click(g, "Canvas/DailyReward/RewardPanel/Main/Close");
            Advance(g, 0.5f);
        }
        Click(g, "Canvas/MainMenu/LogOut");
        s = g.State();
        EXPECT_FALSE(s["online"]["loggedIn"].get<bool>());
        EXPECT_EQ(TakeNotice(g), "You're Loged Out!!!!");
        EXPECT_EQ(Find(g, "Canvas/MainMenu/UserName")["text"], "Guest!!!");
        EXPECT_TRUE(Shown(g, "Canvas/MainMenu/Login"));
    }
}

TEST(OnlineWindows, EveryFormCheckSpeaksThroughTheNoticeWindow) {
    Backend backend;
    ASSERT_TRUE(backend.started);
    Install install(backend.Url());
    GameProcess g(install.Args());
    ToMainMenu(g);
    Click(g, "Canvas/MainMenu/Register");
    Advance(g, 1.0f);
    // The rows follow the order in which the form checks its fields, and several break more than
    // one rule to show which message wins. The first lacks both name and address and must complain
    // of the name; the fourth has a short password that also differs from its confirmation and
    // must complain of the length. A lone "@" is enough to pass the address check.
    struct Case {
        const char *name, *mail, *pass, *confirm, *notice;
    } cases[] = {
        {"", "", "secret1", "secret1", "User name can't not be null"},
        {"ann", "", "secret1", "secret1", "Email can't not be null"},
        {"ann", "ann.example.test", "secret1", "secret1", "Email is invalid format"},
        {"ann", "@", "12345", "other", "Password must atleast 6 character"},
        {"ann", "@", "secret1", "secret2", "Password must does not match"},
    };
    for (const Case& c : cases) {
        FillRegistration(g, c.name, c.mail, c.pass, c.confirm);
        Click(g, kWin + "Register/Main/RegisterButton");
        // No request is waited for, as these messages are expected from the form itself.
        Advance(g, 1.0f);
        EXPECT_EQ(TakeNotice(g), c.notice) << c.name << " / " << c.mail << " / " << c.pass;
    }
    // A name taken by an earlier registration.
    const std::string name = UniqueName("bob");
    FillRegistration(g, name, name + "@example.test", "secret1", "secret1");
    Click(g, kWin + "Register/Main/RegisterButton");
    Settle(g);
    TakeNotice(g);
    // The successful registration closed the window, so it is opened again. After a refusal it
    // stays open, which is why the next attempt just fills in the form anew.
    Click(g, "Canvas/MainMenu/Register");
    Advance(g, 1.0f);
    // Only the name repeats here and only the address in the attempt after it, so each refusal can
    // have just one cause.
    FillRegistration(g, name, name + "2@example.test", "secret1", "secret1");
    Click(g, kWin + "Register/Main/RegisterButton");
    Settle(g);
    EXPECT_EQ(TakeNotice(g), "Register fail, This username has already been taken");
    FillRegistration(g, name + "x", name + "@example.test", "secret1", "secret1");
    Click(g, kWin + "Register/Main/RegisterButton");
    Settle(g);
    EXPECT_EQ(TakeNotice(g), "Register fail, This email address has already been taken");
    Click(g, kWin + "Register/Main/Back");
    Advance(g, 1.0f);

    // Log-in refused, and the forgotten-password checks.
    Click(g, "Canvas/MainMenu/Login");
    Advance(g, 1.0f);
    // Empty fields are sent as they are; the server calls them blank.
    Click(g, kWin + "Login/Main/LoginButton");
    Settle(g);
    EXPECT_EQ(TakeNotice(g), "Login fail, Please check your information and try again");
    Type(g, kWin + "Login/Main/User", name);
    Type(g, kWin + "Login/Main/Password", "wrong-password\n");
    Settle(g);
    const std::string refused = TakeNotice(g);
    // Either of the two log-in messages is accepted for a wrong password. The text is streamed so
    // that an unexpected third one can be read in the failure.
    EXPECT_TRUE(refused == "Login fail, Please check your information and try again" ||
                refused == "Login fail, make sure you entered right username and password and you're connected to the internet!")
        << refused;
    Click(g, kWin + "Login/Main/ForgotPass");
    Advance(g, 1.0f);
    for (auto [mail, notice] : {std::pair{"", "Email cannot be blank"}, {"nobody", "Invalid email format"}}) {
        Type(g, kWin + "Forgot/Main/Email", std::string(64, '\b') + mail + "\n");
        Advance(g, 1.0f);
        EXPECT_EQ(TakeNotice(g), notice);
    }
    // An address the server cannot take.
    Type(g, kWin + "Forgot/Main/Email", std::string(64, '\b') + "a b@\n");
    Settle(g);
    EXPECT_EQ(TakeNotice(g), "Fail!!! Try Again");
    Type(g, kWin + "Forgot/Main/Email", std::string(64, '\b') + name + "@example.test\n");
    Settle(g);
    EXPECT_EQ(TakeNotice(g), "A verification code has been sent to " + name + "@example.test");
    ASSERT_TRUE(Shown(g, kWin + "Reset"));
    // Codes of four and six characters fail on their format. "ABCDE" has the right length, so the
    // last two rows get past the code and reach the password checks.
    struct Reset {
        std::string code, pass, confirm;
        const char* notice;
    } resets[] = {
        {"ABCD", "secret9", "secret9", "Invalid Verification Code Format"},
        {"ABCDEF", "secret9", "secret9", "Invalid Verification Code Format"},
        {"ABCDE", "12345", "12345", "Password must atleast 6 character"},
        {"ABCDE", "secret9", "secret8", "Password must does not match"},
    };
    for (const Reset& r : resets) {
        const std::string f = kWin + "Reset/Main/";
        Type(g, f + "Code", std::string(16, '\b') + r.code);
        Type(g, f + "Password", std::string(64, '\b') + r.pass);
        Type(g, f + "Confirm", std::string(64, '\b') + r.confirm + "\n");
        Advance(g, 1.0f);
        EXPECT_EQ(TakeNotice(g), r.notice) << r.code;
    }
    const std::string f = kWin + "Reset/Main/";
    // Read only now, after the reset request: MailedCode takes the latest mail, which is no longer
    // the one from the registration.
    Type(g, f + "Code", std::string(16, '\b') + backend.MailedCode());
    Type(g, f + "Password", std::string(64, '\b') + "secret9");
    Type(g, f + "Confirm", std::string(64, '\b') + "secret9\n");
    Settle(g);
    EXPECT_EQ(TakeNotice(g), "Your password has been changed!");
    EXPECT_FALSE(Shown(g, kWin + "Reset"));
    EXPECT_FALSE(Shown(g, kWin + "Forgot"));
    // Log-out while logged out does nothing.
    EXPECT_FALSE(Shown(g, "Canvas/MainMenu/LogOut"));
}

// A server that answers every request the same broken way: "500", "garbage" (a 200 that is no
// record) or "slow" (nothing until long after the game's time limit).
class BrokenServer {
public:
    // The address is zeroed, so bind is asked for port 0 and the system picks a free one, which
    // getsockname then reads back for Url. The thread starts last because Serve uses the socket.
    // Connections made before its first accept wait in the listen queue.
    explicit BrokenServer(std::string mode) : mode_(std::move(mode)) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(fd_, 8);
        socklen_t len = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }
    // stop_ is set first, so that Serve sees it as soon as it wakes. Shutting the socket down
    // makes a blocked accept return with an error, and the slow wait looks at stop_ every 10 ms.
    // The join cannot be left out: destroying a thread that is still joinable ends the program.
    ~BrokenServer() {
        stop_ = true;
        ::shutdown(fd_, SHUT_RDWR);
        ::close(fd_);
        thread_.join();
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/api/v1/"; }

private:
    // Takes one connection at a time and sends the same answer whatever was asked, so log-in and
    // leaderboard meet the same failure. In "slow" mode a second connection waits until the first
    // is finished.
    void Serve() {
        while (!stop_) {
            int c = ::accept(fd_, nullptr, nullptr);
            if (c < 0) return;
            char buf[4096];
            (void)::recv(c, buf, sizeof buf, 0);
            std::string body = mode_ == "500" ? "{\"status\":\"error\"}" : "<html>not a record{{";
            std::string head = mode_ == "500" ? "HTTP/1.1 500 Internal Server Error" : "HTTP/1.1 200 OK";
            // 300 waits of 10 ms make about 3 s, against the request timeout of 1 that the test
            // configures. The answer sent afterwards is the same as for "garbage".
            if (mode_ == "slow")
                for (int i = 0; i < 300 && !stop_; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
            // The length is taken from the body, so the message itself is well formed HTTP. What
            // is broken is only the status or the content.
            std::string answer = head + "\r\nContent-Length: " + std::to_string(body.size()) +
                                 "\r\nConnection: close\r\n\r\n" + body;
            (void)::send(c, answer.data(), answer.size(), MSG_NOSIGNAL);
            ::close(c);
        }
    }
    std::string mode_;
    int fd_ = -1, port_ = 0;
    // Atomic because the destructor writes it on the test's thread while Serve reads it on its
    // own.
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

TEST(OnlineWindows, ABrokenServerEndsInANoticeOrALogLineAndNothingIsLost) {
    // Must outlive cases, which keeps bare pointers into this string.
    const std::string refused =
        "Login fail, make sure you entered right username and password and you're connected to the internet!";
    struct Case {
        const char* mode;
        const char* notice;  // empty: no notice (the answer is refused in the log)
    } cases[] = {
        {"500", refused.c_str()},
        {"garbage", ""},
        {"slow", refused.c_str()},
    };
    for (const Case& c : cases) {
        // Declared before the game, so it is destroyed after it: the game has a server to talk to
        // for its whole life.
        BrokenServer server(c.mode);
        Install install(server.Url(), 1);
        GameProcess g(install.Args());
        ToMainMenu(g);
        // The coins and the unlocked level are fixed before anything fails, and both are compared
        // again after the two failed requests.
        const int coins = g.State()["coins"];
        Ok(g, {{"cmd", "prefs.set"}, {"key", "LevelUnlock3"}, {"int", 1}});
        Click(g, "Canvas/MainMenu/Login");
        Advance(g, 1.0f);
        Type(g, kWin + "Login/Main/User", "ann");
        Type(g, kWin + "Login/Main/Password", "secret1\n");
        Json s = Settle(g);
        EXPECT_FALSE(s["online"]["loggedIn"].get<bool>()) << c.mode;
        // The first character tells whether a notice is expected, as an empty text begins with its
        // terminating zero. The else belongs to this if because the GoogleTest macros are written
        // to allow it.
        if (*c.notice) EXPECT_EQ(TakeNotice(g), c.notice) << c.mode;
        else EXPECT_FALSE(s["online"]["noticeShown"].get<bool>()) << c.mode;
        // The leaderboard fails the same way; the game goes on with everything it had.
        Click(g, kWin + "Login/Main/Back");
        Advance(g, 1.0f);
        Click(g, "Canvas/MainMenu/Leaderboard");
        s = Settle(g);
        // Converted to std::string because comparing two char pointers with == would compare
        // addresses, not text.
        if (std::string(c.mode) == "garbage") EXPECT_FALSE(s["online"]["leaderboard"]["open"].get<bool>());
        else EXPECT_EQ(TakeNotice(g), "Are you connected to the internet?") << c.mode;
        s = g.State();
        EXPECT_EQ(s["coins"], coins) << c.mode;
        EXPECT_EQ(g.Send({{"cmd", "prefs.get"}, {"key", "LevelUnlock3"}})["int"], 1) << c.mode;
        EXPECT_EQ(s["screen"], "MainMenu") << c.mode;
    }
}

TEST(OnlineWindows, AStoppedServerEndsInTheNoticeAndTheGameGoesOn) {
    Backend backend;
    ASSERT_TRUE(backend.started);
    // The config is written while the server runs, so it names the port that was really in use.
    // Only then is the server stopped, which leaves the game with a well-formed address nobody
    // answers.
    Install install(backend.Url());
    backend.server.Stop();
    GameProcess g(install.Args());
    ToMainMenu(g);
    Click(g, "Canvas/MainMenu/Login");
    Advance(g, 1.0f);
    Type(g, kWin + "Login/Main/User", "nobody");
    Type(g, kWin + "Login/Main/Password", "secret1\n");
    Settle(g);
    EXPECT_EQ(TakeNotice(g),
              "Login fail, make sure you entered right username and password and you're connected to the internet!");
    Click(g, kWin + "Login/Main/Back");
    Advance(g, 1.0f);
    Click(g, "Canvas/MainMenu/Levels");
    Advance(g, 1.0f);
    // Any proper state will do: it shows that the game still runs and answers after the failed
    // log-in.
    EXPECT_TRUE(g.State().is_object());
}

// The server's answer to a request of the test's own (blocking).
std::string Fetch(const std::string& url, const eng::HttpForm& form, const std::string& token = "") {
    eng::HttpHeader auth;
    if (!token.empty()) auth = {"authorization", "Bearer " + token};
    eng::HttpRequest req = eng::Http::PostForm(url, form, auth);
    // The request moves on only through Poll, so the loop has to keep calling it. The status is
    // not looked at and the body is returned as it came, so callers judge the answer by parsing
    // it.
    while (!req.done()) {
        eng::Http::Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return req.body();
}

// A player with a score posted now (the server's today).
void PlayerWithScore(const Backend& b, const std::string& name, int score, int level) {
    // This answer is not checked. If the registration fails, the log-in below has no record to
    // give, and the assertion there prints what the server said.
    Fetch(b.Url() + "user/register", {{"username", name}, {"email", name + "@example.test"}, {"password", "secret1"}});
    const std::string login = Fetch(b.Url() + "user/login", {{"login", name}, {"password", "secret1"}, {"game_id", "1"}});
    // With exceptions turned off, text that is not JSON gives a discarded value, which is no
    // object and so fails the assertion instead of throwing.
    const Json record = Json::parse(login, nullptr, false);
    ASSERT_TRUE(record.is_object()) << login;
    const std::string token = record["data"]["user"]["token"];
    Fetch(b.Url() + "score", {{"score", std::to_string(score)}, {"game_id", "1"}, {"level", std::to_string(level)}}, token);
}

// The test's own GET with the player's token.
std::string FetchGet(const std::string& url, const std::string& token) {
    eng::HttpRequest req = eng::Http::Get(url, {"authorization", "Bearer " + token});
    while (!req.done()) {
        eng::Http::Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return req.body();
}

void LogInThroughTheWindow(GameProcess& g, const std::string& name, const std::string& pass) {
    Click(g, "Canvas/MainMenu/Login");
    Advance(g, 1.0f);
    // The fields are emptied first because a remembered log-in can have filled them. Success is
    // not checked here; the caller looks at loggedIn.
    Type(g, kWin + "Login/Main/User", std::string(64, '\b') + name);
    Type(g, kWin + "Login/Main/Password", std::string(64, '\b') + pass + "\n");
    Settle(g);
}

TEST(OnlineWindows, ProgressAndGiftsFollowThePlayerToASecondMachine) {
    Backend backend;
    ASSERT_TRUE(backend.started);
    const std::string name = UniqueName("eve"), pass = "secret1";
    Fetch(backend.Url() + "user/register", {{"username", name}, {"email", name + "@example.test"}, {"password", pass}});
    Json record = Json::parse(Fetch(backend.Url() + "user/login", {{"login", name}, {"password", pass}, {"game_id", "1"}}),
                              nullptr, false);
    ASSERT_TRUE(record.is_object());
    const std::string token = record["data"]["user"]["token"];
    Fetch(backend.Url() + "user/activate", {{"code", backend.MailedCode()}}, token);

    // Kept outside the block because it is compared with the server's copy after the first
    // machine's game and folder are gone.
    Json progressA;
    {
        Install install(backend.Url());
        GameProcess g(install.Args());
        ToMainMenu(g);
        LogInThroughTheWindow(g, name, pass);
        Json s = g.State();
        ASSERT_TRUE(s["online"]["loggedIn"].get<bool>());
        // Activated, today's gift not yet received: the daily reward panel opens.
        ASSERT_TRUE(Shown(g, "Canvas/DailyReward/RewardPanel/Main/Claim"));
        Click(g, "Canvas/DailyReward/RewardPanel/Main/Claim");
        Settle(g);
        // Level 1 cleared with the TNT booster.
        Click(g, "Canvas/MainMenu/Levels");
        Advance(g, 1);
        // The grid counts from 0, so "Level 0" is level 1. The "Level 1" looked up on the second
        // machine is level 2, which clearing this one must have opened.
        Click(g, "Canvas/LevelGrid/Main/Scroll/Content/Level 0");
        Advance(g, 9);
        ASSERT_EQ(g.State()["gameState"], "PLAY");
        Json tnt = Find(g, "Canvas/MainGame/ButtonMain/BottomItem/TntButton");
        ASSERT_TRUE(tnt["interactable"].get<bool>()) << tnt.dump() << Log(g);
        Click(g, "Canvas/MainGame/ButtonMain/BottomItem/TntButton");
        s = g.StepUntil([](const Json& j) { return j["gameState"] == "GAMEOVER"; }, 60 * 10);
        ASSERT_EQ(s["gameState"], "GAMEOVER") << s["level"].dump();
        // The end of the level starts requests of its own. They must be finished before the
        // progress is fetched, or progressA could be an older state than the one the server ends
        // up with.
        s = Settle(g);
        EXPECT_EQ(s["online"]["installReward"], 1);
        progressA = Json::parse(FetchGet(backend.Url() + "user/get-score?game_id=1", token), nullptr, false);
        EXPECT_EQ(Log(g).find(pass), std::string::npos);
    }
    // The server has the progress and today's score.
    ASSERT_TRUE(progressA.is_object()) << progressA.dump();
    const std::string text = progressA.dump();
    EXPECT_NE(text.find("allUnlockedLevel"), std::string::npos) << text;
    // Logged in anew because the earlier record dates from before the game and cannot show the
    // gifts or the score.
    record = Json::parse(Fetch(backend.Url() + "user/login", {{"login", name}, {"password", pass}, {"game_id", "1"}}),
                         nullptr, false);
    EXPECT_EQ(record["data"]["user"]["installation_gift"], 1) << record.dump();
    EXPECT_EQ(record["data"]["user"]["daily_gift"], 1);
    EXPECT_FALSE(record["data"]["user"]["today_highest_score"]["score"].get<std::string>().empty()) << record.dump();
    {
        // A second machine: a fresh data folder, the same player.
        Install install(backend.Url());
        GameProcess g(install.Args());
        ToMainMenu(g);
        // Read before the log-in, so that the difference checked below can come only from the
        // player's own progress replacing the guest's.
        const int guestCoins = g.State()["coins"];
        LogInThroughTheWindow(g, name, pass);
        Json s = g.State();
        ASSERT_TRUE(s["online"]["loggedIn"].get<bool>());
        // Both gifts were received on the first machine: no reward panel, no second gift.
        EXPECT_FALSE(Shown(g, "Canvas/DailyReward/RewardPanel/Main/Claim"));
        EXPECT_NE(s["coins"], guestCoins);
        Json progressB = Json::parse(FetchGet(backend.Url() + "user/get-score?game_id=1", token), nullptr, false);
        // Fetched after the log-in on the second machine: equal records show that its fresh folder
        // did not overwrite the player's progress.
        EXPECT_EQ(progressB, progressA);
        Click(g, "Canvas/MainMenu/Levels");
        Advance(g, 1);
        Json lvl = Find(g, "Canvas/LevelGrid/Main/Scroll/Content/Level 1");
        EXPECT_TRUE(lvl["interactable"].get<bool>()) << lvl.dump();
    }
}

TEST(OnlineWindows, TheCalendarShowsYesterdaysRows) {
    Backend backend;
    ASSERT_TRUE(backend.started);
    const std::string a = UniqueName("cat"), b = UniqueName("dan");
    // The lower score is posted first, while the expected table has the 450 on top, so the rows
    // must be ordered by score and not by arrival.
    PlayerWithScore(backend, a, 120, 2);
    PlayerWithScore(backend, b, 450, 5);
    // The game's clock runs a day ahead: the scores were posted "yesterday".
    const std::time_t tomorrow = std::time(nullptr) + 86400;
    std::tm t{};
    gmtime_r(&tomorrow, &t);
    char clock[40];
    std::strftime(clock, sizeof clock, "%Y-%m-%dT%H:%M:%S+00:00", &t);
    // The real today is the game's yesterday. Both dates are broken down in UTC, matching the
    // +00:00 given to the game's clock.
    const std::time_t today = std::time(nullptr);
    std::tm y{};
    gmtime_r(&today, &y);
    char yesterday[16];
    std::strftime(yesterday, sizeof yesterday, "%Y-%m-%d", &y);

    Install install(backend.Url());
    std::vector<std::string> args = install.Args();
    args.insert(args.end(), {"--clock", clock});
    GameProcess g(args);
    ToMainMenu(g);
    Click(g, "Canvas/MainMenu/Leaderboard");
    Json s = Settle(g);
    Json lb = s["online"]["leaderboard"];
    ASSERT_TRUE(lb["open"].get<bool>()) << s["online"].dump();
    EXPECT_EQ(lb["rowCount"], 100);
    EXPECT_TRUE(lb["rows"].empty()) << lb.dump();
    EXPECT_EQ(Find(g, kWin + "LeaderBoard_HAS/Main/NoticeTxt")["text"], "Login and play to win valueable reward !!!");
    const std::string cal = kWin + "LeaderBoard_HAS/Main/Calendar/";
    // The calendar opens on the month of the game's clock. If the real date is 31 May, the game
    // has 1 June, and the 31 has to be looked for one month back.
    if (t.tm_mday == 1) Click(g, cal + "PreMonth");
    // The cell showing yesterday's day of the month (a white cell: its number is shown).
    std::string cell;
    for (int w = 1; w <= 6 && cell.empty(); ++w)
        for (int d = 1; d <= 7 && cell.empty(); ++d) {
            const std::string path = cal + "Week" + std::to_string(w) + "/Day" + std::to_string(d);
            // The number is compared without a leading zero, "9" and not "09". Once a cell
            // matches, both loops end through their cell.empty() condition.
            if (Find(g, path + "/Image/Text")["text"] == std::to_string(y.tm_mday)) cell = path;
        }
    ASSERT_FALSE(cell.empty());
    Click(g, cell);
    s = Settle(g);
    lb = s["online"]["leaderboard"];
    EXPECT_EQ(lb["selectedDay"], yesterday);
    // The raw string is pieced together with the names into
    // [["1","dan…","450"],["2","cat…","120"]], less the shortening. Rank and score are strings in
    // the state too, so numbers here would not compare equal.
    EXPECT_EQ(lb["rows"], Json::parse(R"([["1",")" + b + R"(","450"],["2",")" + a + R"(","120"]])")) << lb.dump();
    // tm_year counts from 1900, so 125 stands for 2025.
    EXPECT_EQ(Find(g, cal + "MonthAndYear")["text"].get<std::string>().find(std::to_string(y.tm_year + 1900)) !=
                  std::string::npos,
              true);
    // Back closes the window.
    Click(g, kWin + "LeaderBoard_HAS/Main/Back");
    Advance(g, 1.0f);
    EXPECT_FALSE(g.State()["online"]["leaderboard"]["open"].get<bool>());
}

}  // namespace
