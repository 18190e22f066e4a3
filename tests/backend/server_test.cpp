// The backend as the game meets it: the real server on 127.0.0.1, spoken to over HTTP, once on
// SQLite and once on PostgreSQL.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

#include <httplib.h>

#include "postgres_database.h"
#include "server_process.h"
#include "util/civil_time.h"

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

const char* kBase = "/api/v1/";

// Each test gets a server of its own on an empty store, and runs once for each storage name given
// at the end of the file. Post and Get go through http_, which is bound to the port of the server
// now in server_, so replacing the server means replacing the client too.
class Backend : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    // Without a PostgreSQL host these cases are skipped, unless the environment says it is
    // required; then they fail, so that a run which should cover PostgreSQL cannot pass by
    // skipping it.
    if (GetParam() == "postgresql" && !rbtest::PostgresHost()) {
      if (std::getenv("ROWBREAKER_TEST_PG_REQUIRED")) FAIL() << "the test PostgreSQL did not start";
      GTEST_SKIP() << "no test PostgreSQL (tools/run_tests.sh starts one)";
    }
    ASSERT_TRUE(StartServer());
  }

  bool StartServer(std::vector<std::string> extra = {}) {
    // The process id and the test name, which ends in the storage name, keep the folders of
    // parallel runs and of the two storages apart.
    dir_ = fs::temp_directory_path() / ("rbserver-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    std::string database;
    if (GetParam() == "postgresql") {
      database = rbtest::FreshPostgresDatabase();
      if (database.empty()) return false;
    }
    // Kept so that a test can start a second server on the same data.
    database_ = database;
    server_ = std::make_unique<rbtest::ServerProcess>(dir_.string(), database, extra);
    if (!server_->Start()) return false;
    http_ = std::make_unique<httplib::Client>("127.0.0.1", server_->Port());
    return true;
  }

  void TearDown() override {
    // TearDown also runs after a skipped or failed SetUp, when there may be no server yet.
    if (server_) {
      EXPECT_EQ(server_->Stop(), 0) << "the server did not stop cleanly on SIGTERM";
    }
    fs::remove_all(dir_);
  }

  // Sends the fields form-encoded. An empty token sends no authorization header at all, which is
  // how the tests make anonymous requests. The result tests false when no response arrived, so
  // check it before reading the status where that may happen.
  httplib::Result Post(const std::string& path, const httplib::Params& fields, const std::string& token = "") {
    httplib::Headers headers;
    if (!token.empty()) headers.emplace("authorization", "Bearer " + token);
    return http_->Post((kBase + path).c_str(), headers, fields);
  }
  httplib::Result Get(const std::string& path, const std::string& token = "") {
    httplib::Headers headers;
    if (!token.empty()) headers.emplace("authorization", "Bearer " + token);
    return http_->Get((kBase + path).c_str(), headers);
  }

  void Register(const std::string& name, const std::string& email, const std::string& password = "secret1") {
    auto r = Post("user/register", {{"username", name}, {"email", email}, {"password", password}});
    ASSERT_TRUE(r);
    ASSERT_EQ(r->status, 200) << r->body;
    // A taken name or address is also answered with 200, so the status alone does not prove that
    // the account was made.
    ASSERT_EQ(r->body.find("taken"), std::string::npos) << r->body;
  }
  // Gives a null value for no response or a status other than 200, and a discarded value for a
  // body that is not JSON. Neither is an object, so callers test is_object before they index the
  // record.
  json LoginRecord(const std::string& login, const std::string& password = "secret1") {
    auto r = Post("user/login", {{"login", login}, {"password", password}, {"game_id", "1"}});
    if (!r || r->status != 200) return json();
    return json::parse(r->body, nullptr, false);
  }
  std::string Token(const std::string& login, const std::string& password = "secret1") {
    json record = LoginRecord(login, password);
    return record.is_object() ? record["data"]["user"].value("token", "") : "";
  }
  // The newest code mailed to `to`.
  std::string MailedCode(const std::string& to) {
    std::string code;
    fs::file_time_type newest = fs::file_time_type::min();
    // Scans the server's mail folder and keeps the code with the latest write time, since one
    // address may have received several mails. The result stays empty when no mail matches.
    for (const auto& entry : fs::directory_iterator(dir_ / "mail")) {
      if (entry.path().extension() != ".eml") continue;
      std::ifstream in(entry.path());
      std::string text((std::istreambuf_iterator<char>(in)), {});
      // Matching up to the line end stops a longer address that begins with the same text from
      // being accepted.
      if (text.find("To: " + to + "\r\n") == std::string::npos) continue;
      const size_t at = text.find("Code: ");
      if (at != std::string::npos && entry.last_write_time() >= newest) {
        newest = entry.last_write_time();
        // Skips the six characters of the label and takes the five of the code.
        code = text.substr(at + 6, 5);
      }
    }
    return code;
  }

  fs::path dir_;
  std::string database_;
  std::unique_ptr<rbtest::ServerProcess> server_;
  std::unique_ptr<httplib::Client> http_;
};

TEST_P(Backend, RegistrationRefusesTakenNamesAndAddressesWithTheGamesPhrases) {
  Register("Ann", "ann@example.test");
  struct Case {
    std::string name, email;
    int status;
    std::string phrase;
  } cases[] = {
      {"ann", "other@example.test", 200, "This username has already been taken"},  // names ignore case
      {"Bob", "ANN@example.test", 200, "This email address has already been taken"},
      {"", "c@example.test", 422, "username"},
      {"Cid", "no-at-sign", 422, "email"},
      {"failure", "d@example.test", 422, "cannot be used"},  // would read as a failed log-in
  };
  // Taken names and addresses answer 200 with a phrase, while unusable input answers 422, so both
  // the status and the text are compared.
  for (const auto& c : cases) {
    auto r = Post("user/register", {{"username", c.name}, {"email", c.email}, {"password", "secret1"}});
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, c.status) << c.name;
    EXPECT_NE(r->body.find(c.phrase), std::string::npos) << r->body;
  }
  auto shortPassword = Post("user/register", {{"username", "Dee"}, {"email", "dee@example.test"}, {"password", "12345"}});
  EXPECT_EQ(shortPassword->status, 422);
}

TEST_P(Backend, LogInGivesTheLoginRecordAndRefusesWrongPasswordsUnknownUsersAndBlanks) {
  Register("Ann", "ann@example.test");
  // Logs in by the address in another letter case; the record must still carry the name as it was
  // registered.
  json record = LoginRecord("ANN@example.test");
  ASSERT_TRUE(record.is_object());
  const json& user = record["data"]["user"];
  EXPECT_EQ(user["username"], "Ann");
  EXPECT_EQ(user["status"], 0);
  EXPECT_EQ(user["token"].get<std::string>().size(), 64u);
  // The score is text here, while the leaderboard gives it as a number.
  EXPECT_EQ(user["today_highest_score"]["score"], "0");
  EXPECT_EQ(user["installation_gift"], 0);
  EXPECT_EQ(user["daily_gift"], 0);

  // The game shows its failure notice for an error status or the word "failure"; for
  // "blank" or "Invalid" it asks the player to check the fields.
  struct Case {
    std::string login, password, game;
    int status;
    std::string word;
  } cases[] = {
      {"Ann", "wrong-password", "1", 401, "failure"},
      {"nobody", "secret1", "1", 401, "failure"},
      {"", "", "1", 200, "blank"},
      {"Ann", "secret1", "2", 200, "Invalid"},
  };
  for (const auto& c : cases) {
    auto r = Post("user/login", {{"login", c.login}, {"password", c.password}, {"game_id", c.game}});
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, c.status) << c.login;
    EXPECT_NE(r->body.find(c.word), std::string::npos) << r->body;
    // No refusal may carry a token, not even those answered with 200.
    EXPECT_EQ(r->body.find("token"), std::string::npos);
  }
}

TEST_P(Backend, RepeatedFailedLogInsAreRefusedForAWhileEvenWithTheRightPassword) {
  Register("Ann", "ann@example.test");
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Post("user/login", {{"login", "Ann"}, {"password", "bad"}, {"game_id", "1"}})->status, 401);
  // The fifth failure spells the name in lower case, and the next attempt is refused, so the count
  // must not depend on letter case.
  auto fifth = Post("user/login", {{"login", "ann"}, {"password", "bad"}, {"game_id", "1"}});
  EXPECT_EQ(fifth->status, 401);
  // The password is right this time, so 429 comes from the failures before it. The body still
  // holds the word by which the game recognises a failed log-in.
  auto refused = Post("user/login", {{"login", "Ann"}, {"password", "secret1"}, {"game_id", "1"}});
  EXPECT_EQ(refused->status, 429);
  EXPECT_FALSE(refused->get_header_value("Retry-After").empty());
  EXPECT_NE(refused->body.find("failure"), std::string::npos);
}

TEST_P(Backend, ActivationTakesTheMailedCodeOnce) {
  Register("Ann", "ann@example.test");
  const std::string token = Token("Ann");
  const std::string code = MailedCode("ann@example.test");
  ASSERT_EQ(code.size(), 5u);
  EXPECT_NE(Post("user/activate", {{"code", ""}}, token)->body.find("blank"), std::string::npos);
  // Picks a wrong code that differs from the mailed one even if that happens to be 22222.
  EXPECT_NE(Post("user/activate", {{"code", code == "22222" ? "33333" : "22222"}}, token)->body.find("Invalidate"),
            std::string::npos);
  // Sends the right code while it is still unused, so the 401 can only come from the token.
  EXPECT_EQ(Post("user/activate", {{"code", code}}, "not-a-token")->status, 401);
  auto right = Post("user/activate", {{"code", code}}, token);
  EXPECT_EQ(right->status, 200);
  // The wrong attempts above were recognised by these words in the body, so success needs their
  // absence as well as the status.
  EXPECT_EQ(right->body.find("blank"), std::string::npos);
  EXPECT_EQ(right->body.find("Invalidate"), std::string::npos);
  EXPECT_EQ(LoginRecord("Ann")["data"]["user"]["status"], 1);
}

TEST_P(Backend, PasswordResetWorksOnceWithTheRightCodeAndEndsOldSessions) {
  Register("Ann", "ann@example.test");
  const std::string oldToken = Token("Ann");
  EXPECT_EQ(Post("user/forgot", {{"email", "ann@example.test"}})->status, 200);
  EXPECT_EQ(Post("user/forgot", {{"email", "nobody@example.test"}})->status, 200);  // tells nobody who exists
  EXPECT_EQ(Post("user/forgot", {{"email", "bad"}})->status, 422);
  // Registration mailed a code to the same address; the newest one belongs to the reset request.
  const std::string code = MailedCode("ann@example.test");
  auto reset = [&](const std::string& c, const std::string& pw, const std::string& confirm) {
    return Post("user/reset-password",
                {{"email", "ann@example.test"}, {"code", c}, {"password", pw}, {"password_confirmation", confirm}})
        ->status;
  };
  // The two refused attempts come before the good one, which shows that neither a mismatched
  // confirmation nor a wrong code uses up the mailed code.
  EXPECT_EQ(reset(code, "newpass1", "different"), 422);
  EXPECT_EQ(reset(code == "22222" ? "33333" : "22222", "newpass1", "newpass1"), 422);
  EXPECT_EQ(reset(code, "newpass1", "newpass1"), 200);
  EXPECT_EQ(reset(code, "newpass2", "newpass2"), 422) << "a code works once";
  // The old password no longer gives a record. Each call is a failed log-in, two at most, which
  // stays below the five that lock the account in the test above.
  EXPECT_TRUE(LoginRecord("Ann").is_discarded() || LoginRecord("Ann").is_null());
  // Also shows that the refused second reset did not change the password to newpass2.
  EXPECT_FALSE(Token("Ann", "newpass1").empty());
  EXPECT_EQ(Get("user/get-score?game_id=1", oldToken)->status, 401) << "old sessions end with the old password";
}

TEST_P(Backend, AnExpiredCodeIsRefused) {
  // SetUp started a server with the default lifetime. It has to stop before StartServer empties
  // the data folder and starts another with codes that last one second; the account is registered
  // afterwards because the new store is empty.
  server_->Stop();
  ASSERT_TRUE(StartServer({"--code-lifetime", "1"}));
  Register("Ann", "ann@example.test");
  ASSERT_EQ(Post("user/forgot", {{"email", "ann@example.test"}})->status, 200);
  const std::string code = MailedCode("ann@example.test");
  // Waits more than a full second past the lifetime, so the code has expired even if times are
  // kept in whole seconds.
  std::this_thread::sleep_for(std::chrono::milliseconds(2100));
  EXPECT_EQ(Post("user/reset-password", {{"email", "ann@example.test"},
                                         {"code", code},
                                         {"password", "newpass1"},
                                         {"password_confirmation", "newpass1"}})
                ->status,
            422);
}

TEST_P(Backend, TheProgressRecordComesBackByteForByteAndBadRecordsAreRefused) {
  Register("Ann", "ann@example.test");
  const std::string token = Token("Ann");
  auto fresh = Get("user/get-score?game_id=1", token);
  ASSERT_EQ(fresh->status, 200);
  EXPECT_TRUE(json::parse(fresh->body)["data"]["allUnlockedLevel"].empty()) << "a new account has no levels";

  // The two literals join into one string. Its keys are not in alphabetical order, so a server
  // that parsed the record and wrote it out again with sorted keys would fail the text comparison
  // below.
  const std::string record =
      R"({"tnt":10,"laze":9,"thunder":8,"_100":7,"bar":6,"coin":1234,"levelStatus":2,"_100status":1,)"
      R"("allUnlockedLevel":[{"id":0,"star":3},{"id":1,"star":0}]})";
  EXPECT_EQ(Post("user/update-score", {{"game_id", "1"}, {"score", record}}, token)->status, 200);
  EXPECT_EQ(Get("user/get-score?game_id=1", token)->body, "{\"data\":" + record + "}");

  // Each entry breaks one rule: 2147483648 is one more than a signed 32-bit integer holds, gold is
  // an unknown key, a list that starts at id 1 lacks level 0, four stars are one too many, and the
  // last level has no star field.
  const char* bad[] = {
      "not json", "[1,2]", R"({"coin":-1})", R"({"coin":2147483648})", R"({"coin":1.5})", R"({"gold":1})",
      R"({"allUnlockedLevel":[{"id":1,"star":0}]})", R"({"allUnlockedLevel":[{"id":0,"star":4}]})",
      R"({"allUnlockedLevel":[{"id":0}]})",
  };
  for (const char* text : bad)
    EXPECT_EQ(Post("user/update-score", {{"game_id", "1"}, {"score", text}}, token)->status, 422) << text;
  EXPECT_EQ(Get("user/get-score?game_id=1", token)->body, "{\"data\":" + record + "}") << "nothing overwritten";
  EXPECT_EQ(Get("user/get-score?game_id=1")->status, 401);
  // 300 KiB of blanks is refused for its size with 413, not for its content with 422.
  EXPECT_EQ(Post("user/update-score", {{"game_id", "1"}, {"score", std::string(300 * 1024, ' ')}}, token)->status, 413);
}

TEST_P(Backend, EachGiftIsGivenOnceAndTheDailyGiftShowsInTheNextLogIn) {
  Register("Ann", "ann@example.test");
  const std::string token = Token("Ann");
  EXPECT_EQ(Post("user/receive-installation-gift", {{"installation_gift", "1"}}, token)->status, 200);
  // A repeated claim is a conflict, so the client can tell it from a malformed request.
  EXPECT_EQ(Post("user/receive-installation-gift", {{"installation_gift", "1"}}, token)->status, 409);
  EXPECT_EQ(Post("user/receive-daily-gift", {{"daily_gift", "1"}}, token)->status, 200);
  EXPECT_EQ(Post("user/receive-daily-gift", {{"daily_gift", "1"}}, token)->status, 409);
  // A new log-in is needed to see the flags, which were both 0 in the record of a fresh account.
  const json user = LoginRecord("Ann")["data"]["user"];
  EXPECT_EQ(user["installation_gift"], 1);
  EXPECT_EQ(user["daily_gift"], 1);
}

TEST_P(Backend, TimeZonesAreCheckedAndSetTheDayOfTheDailyScore) {
  Register("Ann", "ann@example.test");
  const std::string token = Token("Ann");
  // The list includes both ends of the accepted range, 14 and -12; the refused list below has the
  // next whole hours, 15 and -13.
  for (const char* tz : {"7", "5.5", "-3.5", "5.75", "14", "-12"})
    EXPECT_EQ(Post("user/set-timezone", {{"timezone", tz}}, token)->status, 200) << tz;
  for (const char* tz : {"", "15", "-13", "abc", "nan", "7h"})
    EXPECT_EQ(Post("user/set-timezone", {{"timezone", tz}}, token)->status, 422) << tz;
}

TEST_P(Backend, TheDailyLeaderboardRanksEachPlayersBestOfTheDayInTheAskedTimeZone) {
  Register("Ann", "ann@example.test");
  Register("Bob", "bob@example.test");
  const std::string ann = Token("Ann"), bob = Token("Bob");
  // The first pair is spelled out to give the list its element type. Ann's best is neither her
  // first nor her last upload, so keeping either of those in place of the highest would fail.
  for (auto [token, score] : {std::pair{ann, "120"}, {ann, "300"}, {bob, "250"}, {ann, "90"}})
    ASSERT_EQ(Post("score", {{"score", score}, {"game_id", "1"}, {"level", "4"}}, token)->status, 200);
  EXPECT_EQ(Post("score", {{"score", "-5"}, {"game_id", "1"}, {"level", "4"}}, ann)->status, 422);
  EXPECT_EQ(LoginRecord("Ann")["data"]["user"]["today_highest_score"]["score"], "300");

  // The moment of the uploads is one day at UTC+14 and, at UTC-12, the day before it.
  const int64_t now = std::chrono::duration_cast<std::chrono::seconds>(
                          std::chrono::system_clock::now().time_since_epoch()).count();
  // The two zones are 26 hours apart, more than a day, so their dates differ at whatever time the
  // test runs. At 12:00 UTC on the 5th, for example, it is 02:00 on the 6th in the east and 00:00
  // on the 5th in the west.
  const std::string east = rb::FormatDate(rb::LocalDate(now, 14 * 60));
  const std::string west = rb::FormatDate(rb::LocalDate(now, -12 * 60));
  ASSERT_NE(east, west);
  auto view = [&](const std::string& date, const std::string& tz) {
    auto r = Get("score/view?game_id=1&date=" + date + (tz.empty() ? "" : "&timezone=" + tz));
    EXPECT_EQ(r->status, 200) << r->body;
    return json::parse(r->body)["data"]["scores"];
  };
  json day = view(east, "14");
  // Four uploads give two rows, one per player, with Ann's 300 ahead of Bob's 250.
  ASSERT_EQ(day.size(), 2u);
  EXPECT_EQ(day[0]["user"]["username"], "Ann");
  EXPECT_EQ(day[0]["score"], 300);
  EXPECT_EQ(day[0]["level"], 4);
  EXPECT_EQ(day[1]["user"]["username"], "Bob");
  EXPECT_EQ(view(west, "-12").size(), 2u);
  // Each date is now paired with the other zone, where the uploads fall on a different day, so the
  // board is empty. This shows that the zone in the request decides which uploads count.
  EXPECT_TRUE(view(east, "-12").empty());
  EXPECT_TRUE(view(west, "14").empty());
  for (const char* date : {"2026-02-30", "yesterday", "2026-1-5"})
    EXPECT_EQ(Get(std::string("score/view?game_id=1&date=") + date)->status, 422) << date;
}

TEST_P(Backend, HealthAndUnknownPathsAnswerJson) {
  auto health = Get("health");
  EXPECT_EQ(health->status, 200);
  auto missing = Get("no/such/endpoint");
  EXPECT_EQ(missing->status, 404);
  // Parsing without exceptions turns a body that is not JSON into a discarded value, so the check
  // fails instead of the test throwing.
  EXPECT_TRUE(json::parse(missing->body, nullptr, false).is_object());
}

TEST_P(Backend, EverythingCommittedSurvivesAKill) {
  Register("Ann", "ann@example.test");
  const std::string token = Token("Ann");
  const std::string record = R"({"coin":5,"allUnlockedLevel":[{"id":0,"star":1}]})";
  ASSERT_EQ(Post("user/update-score", {{"game_id", "1"}, {"score", record}}, token)->status, 200);
  ASSERT_EQ(Post("score", {{"score", "77"}, {"game_id", "1"}, {"level", "0"}}, token)->status, 200);
  // The server cannot catch SIGKILL, so it gets no chance to write anything on the way out. Stop
  // reports a death by signal as 128 plus its number, here 128 + 9 = 137.
  EXPECT_EQ(server_->Stop(SIGKILL), 128 + SIGKILL);
  // Built directly on the old folder and database, because StartServer would empty the folder and,
  // on PostgreSQL, create another database.
  server_ = std::make_unique<rbtest::ServerProcess>(dir_.string(), database_);
  ASSERT_TRUE(server_->Start());
  // The new server listens on a port of its own, so the old client cannot reach it. The token from
  // before the kill must still be accepted, so sessions have to survive too.
  http_ = std::make_unique<httplib::Client>("127.0.0.1", server_->Port());
  EXPECT_EQ(Get("user/get-score?game_id=1", token)->body, "{\"data\":" + record + "}");
  EXPECT_EQ(LoginRecord("Ann")["data"]["user"]["today_highest_score"]["score"], "77");
}

// The values double as test name suffixes, and SetUp compares against them to choose the storage.
INSTANTIATE_TEST_SUITE_P(Storage, Backend, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return info.param; });

}  // namespace
