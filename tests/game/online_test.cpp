// The game's online client in the whole game scene against the real backend on 127.0.0.1: the
// account flows and their messages, the server copy of the progress, the leaderboard, and the
// failures (no server, garbage, an answer that never comes).
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "../backend/server_process.h"
#include "engine/net/http.h"
#include "engine/platform/settings.h"
#include "engine/scene/game_object.h"
#include "engine/store/prefs.h"
#include "engine/ui/input_field.h"
#include "engine/ui/toggle.h"
#include "game/online/account_flows.h"
#include "game/online/backend_manager.h"
#include "game/online/get_leaderboard.h"
#include "game/online/sl_manager.h"
#include "game/online/update_data.h"
#include "game/online/wire_records.h"
#include "game_scene_rig.h"

namespace game {
namespace {

namespace fs = std::filesystem;

// Plays the online client against a real server process that is started anew for each fixture
// test, with its data in a directory of its own. Test windows are put together from bare input
// fields and their actions called directly; frames are then run until the requests end. Outcomes
// are read from static flags, the last notice shown, event counters and direct requests to the
// server. The settings must be in place before the scene is built, and the scene is taken down
// before the server stops. The plain tests at the end need neither and check only how records and
// values become text.
struct Online : ::testing::Test {
    // The process number and the test's name are both part of the path, so test programs running
    // side by side do not share server data.
    fs::path dir = fs::temp_directory_path() / ("rbonline-" + std::to_string(::getpid()) + "-" +
                                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::unique_ptr<rbtest::ServerProcess> server;
    std::unique_ptr<testing::GameSceneRig> rig;

    // Settings come first so that the new scene starts with this address and a short time limit,
    // which keeps the tests for failing requests quick.
    void StartGame(const std::string& url) {
        eng::Settings::Clear();
        eng::Settings::Set("serverURL", url);
        eng::Settings::Set("requestTimeout", "1");
        rig = std::make_unique<testing::GameSceneRig>();
    }
    void SetUp() override {
        fs::remove_all(dir);
        server = std::make_unique<rbtest::ServerProcess>(dir.string(), "");
        ASSERT_TRUE(server->Start());
        // The port is asked for after the server has started. The address ends in a slash because
        // request paths are appended to it as they are.
        StartGame("http://127.0.0.1:" + std::to_string(server->Port()) + "/api/v1/");
    }
    void TearDown() override {
        rig.reset();
        eng::Settings::Clear();
        // These limits belong to the static client and would outlast the scene, so they are set
        // again for whatever test runs next.
        eng::Http::SetLimits(15, 4u << 20);
        if (server) server->Stop();
        fs::remove_all(dir);
    }

    // Frames until nothing is in flight (and a few more so the routines finish).
    void Settle() {
        // The deadline is in real time, so a request that never ends cannot hang the test. Running
        // out of time is not reported here; the caller's own checks have to notice it.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < until) {
            rig->scene->Frame(testing::GameSceneRig::kFrame);
            // Checked only after a frame, so at least one always runs. A request started during
            // the closing frames is not waited for, which is why a caller expecting a chain of
            // requests has to call Settle again.
            if (eng::Http::inFlight() == 0) break;
            // Frames run much faster than the server answers, so the short sleep gives the other
            // process time to work.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        for (int i = 0; i < 3; ++i) rig->scene->Frame(testing::GameSceneRig::kFrame);
    }

    // A request of the test's own with the player's token, through the engine's client.
    std::string Fetch(const std::string& path, const eng::HttpForm& form = {}) {
        const std::string url = BackendManager::serverURL + path;
        const eng::HttpHeader auth{"authorization", "Bearer " + BackendManager::userToken};
        // An empty form means a GET, anything else a POST with those fields. Both carry the
        // current token, so a log-in has to come first for paths that need one.
        eng::HttpRequest req = form.empty() ? eng::Http::Get(url, auth) : eng::Http::PostForm(url, form, auth);
        // Only the client is polled and no scene frame runs, so game routines do not advance while
        // the test waits for its own answer.
        while (!req.done()) {
            eng::Http::Poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return req.body();
    }

    // Creates one input field for each pointer passed and stores it there, then adds the component
    // to the parent object. The caller still has to connect those fields to the component's
    // members before using it.
    template <class T>
    T* Window(std::initializer_list<eng::Ref<eng::InputField>*> fields) {
        eng::GameObject* go = rig->scene->CreateObject("Window");
        for (auto* f : fields) *f = rig->scene->CreateObject("Field", go)->AddComponent<eng::InputField>();
        return go->AddComponent<T>();
    }

    // The four fields are created and connected in the same order as the arguments. Nothing is
    // checked or sent until the caller runs RegAcc.
    Register* Registration(const std::string& name, const std::string& mail, const std::string& pass,
                           const std::string& confirm) {
        Register* r = nullptr;
        eng::Ref<eng::InputField> a, b, c, d;
        r = Window<Register>({&a, &b, &c, &d});
        r->userName = a, r->email = b, r->passWord = c, r->comfirmPassword = d;
        a->SetText(name), b->SetText(mail), c->SetText(pass), d->SetText(confirm);
        return r;
    }
    LogIn* LogInWindow(const std::string& login, const std::string& pass, bool remember) {
        eng::Ref<eng::InputField> a, b;
        LogIn* l = Window<LogIn>({&a, &b});
        l->email_username = a, l->passWord = b;
        l->rememberme = rig->scene->CreateObject("Remember", l->gameObject())->AddComponent<eng::Toggle>();
        a->SetText(login), b->SetText(pass);
        // Sets the starting value without calling the toggle's listeners, so preparing the window
        // does not count as a player's tap.
        l->rememberme->SetIsOnWithoutNotify(remember);
        return l;
    }
    // Reads the mails the server left as files and takes the five characters after "Code: ", a
    // marker six characters long. With several codes the last file visited wins, and directory
    // order is not defined, so the answer is certain only while one mail has a code. Without any,
    // the result is empty.
    std::string MailedCode() {
        std::string code;
        for (const auto& e : fs::directory_iterator(dir / "mail")) {
            std::ifstream in(e.path());
            std::string text((std::istreambuf_iterator<char>(in)), {});
            if (auto at = text.find("Code: "); at != std::string::npos) code = text.substr(at + 6, 5);
        }
        return code;
    }
};

TEST_F(Online, RegistrationChecksTheFormBeforeSendingAnything) {
    // The rows also fix the order of the checks. The first lacks both name and mail but gets the
    // name's notice; the fourth has a password that is both too short and different from its
    // confirmation and gets the length notice. Six characters are enough, and a lone "@" passes as
    // a mail address.
    struct Case {
        const char *name, *mail, *pass, *confirm, *notice;
    } cases[] = {
        {"", "", "secret1", "secret1", "User name can't not be null"},
        {"ann", "", "secret1", "secret1", "Email can't not be null"},
        {"ann", "ann.example.test", "secret1", "secret1", "Email is invalid format"},
        {"ann", "@", "12345", "other", "Password must atleast 6 character"},
        {"ann", "@", "123456", "1234567", "Password must does not match"},
    };
    for (const auto& c : cases) {
        Registration(c.name, c.mail, c.pass, c.confirm)->RegAcc();
        // No frame has run since RegAcc, so a request sent by mistake would still be in flight and
        // be counted.
        EXPECT_EQ(eng::Http::inFlight(), 0u) << c.notice;
        EXPECT_EQ(SL_Manager::lastNotice, c.notice);
    }
}

TEST_F(Online, RegisterActivateAndLogInKeepTheServerCopyInStep) {
    int registered = 0, loggedIn = 0, activated = 0, created = 0, loaded = 0;
    BackendManager::ActionOnRegisterSuccesd.Subscribe([&] { ++registered; });
    BackendManager::ActionOnLoginDone.Subscribe([&] { ++loggedIn; });
    BackendManager::ActionOnActiveDone.Subscribe([&] { ++activated; });
    BackendManager::ActionOnCreatDefaultData.Subscribe([&] { ++created; });
    BackendManager::ActionOnAllDataLoaded.Subscribe([&] { ++loaded; });

    Registration("Ann", "ann@example.test", "secret1", "secret1")->RegAcc();
    Settle();
    EXPECT_EQ(registered, 1);
    // The mail is new and the name differs from the first only in its capital, so the refusal
    // shows that names are compared without regard to case. The next registration does the same
    // for the mail address.
    Registration("ann", "other@example.test", "secret1", "secret1")->RegAcc();
    Settle();
    EXPECT_EQ(SL_Manager::lastNotice, "Register fail, This username has already been taken");
    Registration("Bob", "ANN@example.test", "secret1", "secret1")->RegAcc();
    Settle();
    EXPECT_EQ(SL_Manager::lastNotice, "Register fail, This email address has already been taken");

    LogInWindow("Ann", "wrong-one", false)->Login();
    Settle();
    EXPECT_FALSE(BackendManager::isLogedIn);
    EXPECT_EQ(SL_Manager::lastNotice,
              "Login fail, make sure you entered right username and password and you're connected to the internet!");
    LogInWindow("", "", false)->Login();
    Settle();
    EXPECT_EQ(SL_Manager::lastNotice, "Login fail, Please check your information and try again");

    LogInWindow("Ann", "secret1", false)->Login();
    Settle();
    ASSERT_TRUE(BackendManager::isLogedIn);
    EXPECT_EQ(loggedIn, 1);
    EXPECT_EQ(BackendManager::userName, "Ann");
    EXPECT_EQ(BackendManager::activeStatus, 0);
    EXPECT_EQ(BackendManager::userToken.size(), 64u);
    EXPECT_EQ(eng::Prefs::GetInt("Remember"), 0);
    // A new account has no levels: the default record became the server copy and went back up,
    // with the installation gift (ten of each booster) the log-in brought.
    EXPECT_EQ(created, 1);
    EXPECT_EQ(loaded, 1);
    // The expected record starts from the game's own defaults, so only the five boosters differ
    // from them.
    UserItemData gifted = BackendManager::instance->defaultData;
    gifted.tnt = gifted.laze = gifted.thunder = gifted._100 = gifted.bar = 10;
    // The gift's upload follows the first one, a few frames later on a busy machine.
    const std::string giftedRecord = "{\"data\":" + WireRecords::Write(gifted) + "}";
    std::string onServer = Fetch("user/get-score?game_id=1");
    // The whole text is compared, so the loop continues while the server still has the record
    // without the gift. Each round lets the game run before asking again, and after 20 s the check
    // below fails with the last answer.
    for (auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
         onServer != giftedRecord && std::chrono::steady_clock::now() < until;
         onServer = Fetch("user/get-score?game_id=1"))
        Settle();
    EXPECT_EQ(onServer, giftedRecord);
    EXPECT_EQ(BackendManager::installReward, 1);

    // The server copy changes in memory and is sent whole on the next upload.
    BackendManager::instance->allData.coin = 345;
    BackendManager::ActionUpdateDataToServer.Invoke();
    Settle();
    EXPECT_NE(Fetch("user/get-score?game_id=1").find("\"coin\":345"), std::string::npos);

    eng::Ref<eng::InputField> field;
    ActiveAccount* activate = Window<ActiveAccount>({&field});
    activate->code = field;
    field->SetText("");
    activate->Active();
    Settle();
    EXPECT_EQ(SL_Manager::lastNotice, "Code cannot be blank!");
    // Picks a code that is certain to be wrong: 22222, or 33333 if 22222 happens to be the one
    // mailed.
    field->SetText(MailedCode() == "22222" ? "33333" : "22222");
    activate->Active();
    Settle();
    EXPECT_EQ(SL_Manager::lastNotice, "Invalidate code!");
    field->SetText(MailedCode());
    activate->Active();
    Settle();
    EXPECT_EQ(activated, 1);
    EXPECT_EQ(BackendManager::activeStatus, 0) << "seen only at the next log-in";
}

TEST_F(Online, TheLeaderboardOfADayIsFetchedAndKept) {
    Registration("Ann", "ann@example.test", "secret1", "secret1")->RegAcc();
    Settle();
    LogInWindow("Ann", "secret1", false)->Login();
    Settle();
    // The score is sent by the test itself, so the board has a known row without a level being
    // played. The token names the player it belongs to.
    ASSERT_EQ(Fetch("score", {{"score", "420"}, {"game_id", "1"}, {"level", "2"}}), R"({"status":"success","message":"Score saved"})");
    BackendManager::isLogedIn = false;  // a guest asks with the local zone
    EXPECT_NE(GetLeaderboard::Query("2026-12-23").find("&timezone="), std::string::npos);
    BackendManager::isLogedIn = true;
    // The exact comparison also shows that a logged-in player's query carries no time zone.
    EXPECT_EQ(GetLeaderboard::Query("2026-12-23"), "score/view?game_id=1&date=2026-12-23");
    GetLeaderboard::intance->GetLeaderBoard(GetLeaderboard::Today(), false);
    Settle();
    // Today in the player's zone and in UTC may differ; the row is there on one of them.
    auto& scores = BackendManager::instance->boardRoot.data.scores;
    // The list is a reference into the manager's record, so after the second request it shows the
    // new board without being fetched again. Asking as a guest adds the local zone to the query,
    // which selects the other possible day.
    if (scores.empty()) {
        BackendManager::isLogedIn = false;
        GetLeaderboard::intance->GetLeaderBoard(GetLeaderboard::Today(), false);
        Settle();
    }
    ASSERT_EQ(scores.size(), 1u);
    EXPECT_EQ(scores[0].user.username, "Ann");
    EXPECT_EQ(scores[0].score, 420);
}

TEST_F(Online, AServerThatIsGoneOrNeverAnswersEndsInTheNoticeAndTheGameGoesOn) {
    // The scene was built with this server's port, so from here on its requests go to a port where
    // nothing listens.
    server->Stop();
    LogInWindow("Ann", "secret1", false)->Login();
    Settle();
    EXPECT_FALSE(BackendManager::isLogedIn);
    EXPECT_EQ(SL_Manager::lastNotice,
              "Login fail, make sure you entered right username and password and you're connected to the internet!");

    // A socket that takes the connection and never answers: the time limit ends the request.
    int silent = ::socket(AF_INET, SOCK_STREAM, 0);
    // The port stays 0, which lets the system choose a free one. It is read back with getsockname
    // and turned into host byte order for the address.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(silent, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    // Listening is enough for the system to complete connections by itself. Since accept is never
    // called, the client connects and then waits for an answer.
    ASSERT_EQ(::listen(silent, 8), 0);
    socklen_t len = sizeof addr;
    ::getsockname(silent, reinterpret_cast<sockaddr*>(&addr), &len);
    // The old scene is removed first, because StartGame builds the new one before its assignment
    // would release the old, and two would exist at once.
    rig.reset();
    StartGame("http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/api/v1/");
    // The failed log-in left its own notice behind. Clearing it makes sure that the text checked
    // below comes from this request.
    SL_Manager::lastNotice.clear();
    const auto started = std::chrono::steady_clock::now();
    GetLeaderboard::intance->GetLeaderBoard("2026-12-23", false);
    Settle();
    // The time limit is 1 s and Settle gives up after 10 s, so staying under 5 s shows that the
    // limit ended the request and not Settle's deadline.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    EXPECT_EQ(SL_Manager::lastNotice, "Are you connected to the internet?");
    ::close(silent);

    // No server address at all: offline, at once.
    rig.reset();
    StartGame("");
    GetLeaderboard::intance->GetLeaderBoard("2026-12-23", false);
    Settle();
    EXPECT_EQ(SL_Manager::lastNotice, "Are you connected to the internet?");
}

TEST(WireRecords, RecordsReadDefaultsForMissingKeysAndRefuseWrongKinds) {
    auto root = WireRecords::ReadRoot(R"({"data":{"user":{"username":"ann","status":0,"token":"t"}}})");
    ASSERT_TRUE(root);
    EXPECT_EQ(root->data.user.username, "ann");
    EXPECT_EQ(root->data.user.installation_gift, 0);
    EXPECT_EQ(root->data.user.today_highest_score.score, "");
    // One sample for each kind of refusal: no JSON at all, a list as the root, text where a number
    // belongs, and a number where an object belongs. A missing key is accepted, but a key of the
    // wrong kind rejects the whole record.
    for (const char* bad : {"garbage", "[]", R"({"data":{"user":{"status":"zero"}}})", R"({"data":5})"})
        EXPECT_FALSE(WireRecords::ReadRoot(bad)) << bad;

    UserItemData d;
    d.tnt = 10, d.coin = 7, d.allUnlockedLevel = {{0, 3}, {1, 0}};
    const std::string text = WireRecords::Write(d);
    // Key order and the absence of spaces are part of the expected text, which matters because the
    // upload test above compares whole records as strings.
    EXPECT_EQ(text,
              R"({"tnt":10,"laze":0,"thunder":0,"_100":0,"bar":0,"coin":7,"levelStatus":0,"_100status":0,)"
              R"("allUnlockedLevel":[{"id":0,"star":3},{"id":1,"star":0}]})");
    auto back = WireRecords::ReadAllData("{\"data\":" + text + "}");
    ASSERT_TRUE(back);
    // Writing the record again and comparing the text covers every written field at once, the
    // level list included.
    EXPECT_EQ(WireRecords::Write(back->data), text);
    EXPECT_FALSE(WireRecords::ReadAllData(R"({"data":{"allUnlockedLevel":{"id":0}}})"));
}

TEST(UpdateData, TimeZonesAreSentInTheirShortestForm) {
    // Whole hours lose their decimal point, while quarter hours keep both digits, as in 5.75.
    EXPECT_EQ(UpdateData::OffsetText(7), "7");
    EXPECT_EQ(UpdateData::OffsetText(5.5), "5.5");
    EXPECT_EQ(UpdateData::OffsetText(-3.5), "-3.5");
    EXPECT_EQ(UpdateData::OffsetText(5.75), "5.75");
    EXPECT_EQ(UpdateData::OffsetText(0), "0");
    // The length is in UTF-16 units, not bytes: the second sample has five bytes, two of its
    // characters taking two bytes each, and counts as 3. A four-byte character needs a surrogate
    // pair and counts as 2.
    EXPECT_EQ(Utf16Length("abc"), 3);
    EXPECT_EQ(Utf16Length("\xC3\xA9t\xC3\xA9"), 3);
    EXPECT_EQ(Utf16Length("\xF0\x9F\x98\x80"), 2);
}

}  // namespace
}  // namespace game
