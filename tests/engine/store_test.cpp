#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <random>
#include <sstream>
#include <variant>

#include "engine/platform/log.h"
#include "engine/scene/component.h"
#include "engine/scene/scene.h"
#include "engine/store/prefs.h"
#include "engine/store/store.h"
#include "engine/store/store_system.h"

namespace fs = std::filesystem;
using namespace eng;

namespace {

std::string MakeTempDir() {
    std::string pattern = (fs::path(testing::TempDir()) / "rowbreaker-store-XXXXXX").string();
    char* made = mkdtemp(pattern.data());
    EXPECT_NE(made, nullptr);
    return pattern;
}

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteFile(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Runs SQL on the file through a connection of its own.
void RawSql(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* err = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
    sqlite3_free(err);
    sqlite3_close(db);
}

bool EndsWith(const std::string& s, const std::string& end) {
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// The store files moved aside in the folder (without their SQLite side files).
std::vector<fs::path> AsideFiles(const std::string& dir) {
    std::vector<fs::path> out;
    for (auto& e : fs::directory_iterator(dir)) {
        std::string name = e.path().filename().string();
        if (name.rfind("prefs.sqlite.damaged-", 0) == 0 && !EndsWith(name, "-wal") && !EndsWith(name, "-shm"))
            out.push_back(e.path());
    }
    return out;
}

class StoreTest : public testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        Log::Take();
        dir_ = MakeTempDir();
        path_ = dir_ + "/prefs.sqlite";
    }
    void TearDown() override {
        Store::SetCurrent(nullptr);
        Log::SetEcho(true);
        fs::remove_all(dir_);
    }
    std::string dir_, path_;
};

TEST_F(StoreTest, UnknownKeysReadDefaultsAndEachKeyHoldsOneKind) {
    auto s = Store::Open(path_);
    ASSERT_TRUE(s->persistent());
    EXPECT_EQ(s->GetInt("never"), 0);
    EXPECT_EQ(s->GetFloat("never"), 0.0f);
    EXPECT_EQ(s->GetString("never"), "");
    EXPECT_EQ(s->GetInt("never", 7), 7);
    EXPECT_FALSE(s->HasKey("never"));
    EXPECT_EQ(s->KindOf("never"), PrefKind::None);

    s->SetFloat("k", 2.5f);  // a write of another kind replaces the kind
    s->SetString("k", "x");
    EXPECT_EQ(s->KindOf("k"), PrefKind::String);
    EXPECT_EQ(s->GetString("k"), "x");
    EXPECT_EQ(s->GetInt("k", 3), 3);  // text that is no number reads as the fallback
}

TEST_F(StoreTest, ValuesStoredInAnotherFormAreReadByConversionAndLogged) {
    // Files written by hand or by other versions: the value column takes any SQL value.
    { Store::Open(path_); }
    RawSql(path_,
           "INSERT INTO prefs VALUES ('BestScore', '1295'), ('Best2', 1295.0), ('Star', 14.0),"
           " ('padded', ' 42 '), ('realtext', '12.75'), ('huge', 3000000000), ('tiny', -3000000000),"
           " ('bigreal', 1e20), ('words', '12abc'), ('hex', '0x10'), ('inf', 'inf'), ('count', 7)");
    auto s = Store::Open(path_);
    struct Case {
        const char* key;
        int asInt;
        float asFloat;
        const char* asText;
    };
    const Case cases[] = {
        {"BestScore", 1295, 1295.0f, "1295"},
        {"Best2", 1295, 1295.0f, "1295.0"},
        {"Star", 14, 14.0f, "14.0"},
        {"padded", 42, 42.0f, " 42 "},
        {"realtext", 12, 12.75f, "12.75"},
        {"huge", std::numeric_limits<int>::max(), 2147483647.0f, "2147483647"},  // saturated on load
        {"tiny", std::numeric_limits<int>::min(), -2147483648.0f, "-2147483648"},
        {"bigreal", std::numeric_limits<int>::max(), 1e20f, "1e+20"},
        {"words", -1, -1.0f, "12abc"},
        {"hex", -1, -1.0f, "0x10"},
        {"inf", -1, -1.0f, "inf"},
        {"count", 7, 7.0f, "7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(s->GetInt(c.key, -1), c.asInt);
        EXPECT_EQ(s->GetFloat(c.key, -1.0f), c.asFloat);
        EXPECT_EQ(s->GetString(c.key), c.asText);
    }
    auto lines = Log::Take();
    auto count = [&](const std::string& text) {
        return std::count_if(lines.begin(), lines.end(), [&](auto& l) { return l.find(text) != std::string::npos; });
    };
    EXPECT_EQ(count("\"BestScore\" holds the text '1295'; read as the integer 1295"), 1);
    EXPECT_EQ(count("\"Star\" holds the real 14.0; read as the integer 14"), 1);
    EXPECT_EQ(count("\"huge\" holds 3000000000"), 1);
    // Read again: not logged again; written back, it is an integer from then on.
    s->GetInt("BestScore");
    EXPECT_FALSE(Log::Contains("BestScore"));
    s->SetInt("BestScore", s->GetInt("BestScore"));
    EXPECT_EQ(s->pendingCount(), 1u);  // the same number in another kind is a change
    s->Close();
    EXPECT_EQ(Store::Open(path_)->KindOf("BestScore"), PrefKind::Int);
}

TEST_F(StoreTest, AKeyThatChangesKindReadsAndSavesItsLatestValue) {
    // One key through every kind and back, with a deletion and a wipe between; each step's
    // value is read at once and from the file after a commit.
    struct Step {
        const char* what;
        std::function<void(Store&)> write;
        PrefKind kind;
        std::string text;  // GetString of the value
    };
    const std::vector<Step> steps = {
        {"text", [](Store& s) { s.SetString("k", "a"); }, PrefKind::String, "a"},
        {"integer over text", [](Store& s) { s.SetInt("k", 3); }, PrefKind::Int, "3"},
        {"text over integer", [](Store& s) { s.SetString("k", "b"); }, PrefKind::String, "b"},
        {"deleted", [](Store& s) { s.DeleteKey("k"); }, PrefKind::None, ""},
        {"the same text after the deletion", [](Store& s) { s.SetString("k", "b"); }, PrefKind::String, "b"},
        {"real over text", [](Store& s) { s.SetFloat("k", 1.5f); }, PrefKind::Float, "1.5"},
        {"wiped", [](Store& s) { s.DeleteAll(); }, PrefKind::None, ""},
        {"text after the wipe", [](Store& s) { s.SetString("k", "c"); }, PrefKind::String, "c"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        {
            auto s = Store::Open(path_);
            step.write(*s);
            EXPECT_EQ(s->KindOf("k"), step.kind);
            EXPECT_EQ(s->GetString("k"), step.text);
        }
        auto again = Store::Open(path_);
        EXPECT_EQ(again->KindOf("k"), step.kind);
        EXPECT_EQ(again->GetString("k"), step.text);
    }
}

TEST_F(StoreTest, OnlyWritesThatChangeAValueAreCommitted) {
    auto s = Store::Open(path_);
    s->SetInt("i", 5);
    s->SetFloat("f", 0.0f);
    s->SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    s->SetString("t", "a");
    ASSERT_TRUE(s->Flush());
    EXPECT_EQ(s->pendingCount(), 0u);
    s->SetInt("i", 5);
    s->SetFloat("f", 0.0f);
    s->SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    s->SetString("t", "a");
    s->DeleteKey("never");
    EXPECT_EQ(s->pendingCount(), 0u);
    s->SetFloat("f", -0.0f);  // another bit pattern
    s->SetInt("zero", 0);     // a new key, even of the value a missing key reads as
    s->SetInt("i", 6);
    s->SetInt("i", 5);  // back to the value in the file within the frame: still written once
    EXPECT_EQ(s->pendingCount(), 3u);
    ASSERT_TRUE(s->Flush());
    auto other = Store::Open(path_);
    EXPECT_TRUE(std::signbit(other->GetFloat("f")));
    EXPECT_TRUE(other->HasKey("zero"));
    EXPECT_EQ(other->GetInt("i"), 5);
}

TEST_F(StoreTest, ValuesOfEveryKindSurviveReopening) {
    using Value = std::variant<int, float, std::string>;
    const std::vector<std::pair<std::string, Value>> cases = {
        {"zero", 0},
        {"min", std::numeric_limits<int>::min()},
        {"max", std::numeric_limits<int>::max()},
        {"tenth", 0.1f},
        {"negzero", -0.0f},
        {"tiny", 1e-40f},
        {"inf", std::numeric_limits<float>::infinity()},
        {"nan", std::numeric_limits<float>::quiet_NaN()},
        {"empty", std::string()},
        {"text", std::string("h\xc3\xa9llo\nworld")},
        {"nul", std::string("a\0b", 3)},
        {"long", std::string(100000, 'x')},
        {"", 5},  // the empty key is a key like any other
        {"x'); DROP TABLE prefs; --", std::string("'\"")},
        {std::string("k\0ey", 4), 9},
    };
    {
        auto s = Store::Open(path_);
        for (auto& [key, v] : cases) {
            if (auto* i = std::get_if<int>(&v)) s->SetInt(key, *i);
            if (auto* f = std::get_if<float>(&v)) s->SetFloat(key, *f);
            if (auto* t = std::get_if<std::string>(&v)) s->SetString(key, *t);
        }
        EXPECT_EQ(s->GetInt("max"), std::numeric_limits<int>::max());  // visible before the commit
        EXPECT_TRUE(s->Commit());
    }
    auto s = Store::Open(path_);
    EXPECT_EQ(s->size(), cases.size());
    for (auto& [key, v] : cases) {
        SCOPED_TRACE("key " + key);
        if (auto* i = std::get_if<int>(&v)) {
            EXPECT_EQ(s->KindOf(key), PrefKind::Int);
            EXPECT_EQ(s->GetInt(key), *i);
        }
        if (auto* f = std::get_if<float>(&v)) {
            EXPECT_EQ(s->KindOf(key), PrefKind::Float);
            float got = s->GetFloat(key);
            if (std::isnan(*f))
                EXPECT_TRUE(std::isnan(got));
            else {
                EXPECT_EQ(got, *f);
                EXPECT_EQ(std::signbit(got), std::signbit(*f));
            }
        }
        if (auto* t = std::get_if<std::string>(&v)) {
            EXPECT_EQ(s->KindOf(key), PrefKind::String);
            EXPECT_EQ(s->GetString(key), *t);
        }
    }
}

TEST_F(StoreTest, DeletionsReachTheFile) {
    {
        auto s = Store::Open(path_);
        s->SetInt("a", 1);
        s->SetInt("b", 2);
        s->Commit();
        s->DeleteKey("a");
        s->Commit();
    }
    {
        auto s = Store::Open(path_);
        EXPECT_FALSE(s->HasKey("a"));
        EXPECT_EQ(s->GetInt("b"), 2);
        // A wipe followed by new writes in the same frame keeps only the new writes.
        s->SetInt("c", 3);
        s->DeleteAll();
        EXPECT_FALSE(s->HasKey("b"));
        s->SetInt("d", 4);
        s->Commit();
    }
    auto s = Store::Open(path_);
    EXPECT_EQ(s->size(), 1u);
    EXPECT_EQ(s->GetInt("d"), 4);
}

// A component that writes the frame number into a few keys and, while the frame is running,
// looks at the file through a second connection.
struct FrameWriter : Component {
    std::string path;
    int frame = 0;
    std::vector<int> seenByOthersDuringFrame;
    void Update() override {
        ++frame;
        for (int k = 0; k < 3; ++k) Prefs::SetInt("k" + std::to_string(k), frame);
        EXPECT_EQ(Prefs::GetInt("k0"), frame);
        seenByOthersDuringFrame.push_back(Store::Open(path)->GetInt("k2"));
    }
};

TEST_F(StoreTest, EachFrameIsCommittedAtItsEnd) {
    auto store = Store::Open(path_);
    Store::SetCurrent(store.get());
    {
        Scene scene;
        scene.AddSystem<StoreSystem>();
        auto* writer = scene.CreateObject("writer")->AddComponent<FrameWriter>();
        writer->path = path_;
        for (int frame = 1; frame <= 3; ++frame) {
            scene.Frame(1.0f / 60);
            ASSERT_TRUE(store->Flush());  // the frame's end handed it over; wait for the writer
            ASSERT_EQ(writer->seenByOthersDuringFrame.size(), static_cast<std::size_t>(frame));
            EXPECT_EQ(writer->seenByOthersDuringFrame.back(), frame - 1);
            auto other = Store::Open(path_);
            for (int k = 0; k < 3; ++k) EXPECT_EQ(other->GetInt("k" + std::to_string(k)), frame);
            EXPECT_EQ(store->pendingCount(), 0u);
        }
        // Written outside a frame: the scene's store system commits it when the scene goes.
        Prefs::SetString("bye", "now");
        EXPECT_EQ(Store::Open(path_)->GetString("bye"), "");
    }
    EXPECT_EQ(Store::Open(path_)->GetString("bye"), "now");
}

TEST_F(StoreTest, WithoutAStorePrefsKeepValuesInMemoryForTheScene) {
    Store::SetCurrent(nullptr);
    {
        Scene scene;
        Prefs::SetInt("coins", 5);
        Prefs::SetFloat("RootX", 1.5f);
        EXPECT_EQ(Prefs::GetInt("coins"), 5);
        EXPECT_EQ(Prefs::GetFloat("RootX"), 1.5f);
        EXPECT_TRUE(Prefs::HasKey("coins"));
        Prefs::Save();
    }
    Scene next;
    EXPECT_FALSE(Prefs::HasKey("coins"));
    EXPECT_FALSE(fs::exists(path_));
}

TEST_F(StoreTest, ACommitThatCannotWriteKeepsTheChangesForTheNextOne) {
    auto s = Store::Open(path_);
    s->SetInt("before", 1);
    ASSERT_TRUE(s->Flush());

    sqlite3* blocker = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &blocker), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(blocker, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    Log::Take();
    s->SetInt("during", 2);
    s->DeleteKey("before");
    // The end of a frame only hands the changes over, whatever the file is doing.
    s->CommitInBackground();
    EXPECT_EQ(s->pendingCount(), 2u);
    EXPECT_FALSE(s->Flush());
    s->SetInt("later", 3);
    s->CommitInBackground();
    EXPECT_FALSE(s->Flush());
    EXPECT_EQ(s->GetInt("during"), 2);
    EXPECT_EQ(s->pendingCount(), 3u);
    auto lines = Log::Take();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](auto& l) { return l.find("could not write") != std::string::npos; }),
              1);
    sqlite3_exec(blocker, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(blocker);

    EXPECT_TRUE(s->Flush());
    EXPECT_EQ(s->pendingCount(), 0u);
    EXPECT_TRUE(Log::Contains("works again"));
    std::vector<StoreReport::Kind> kinds;
    for (auto& r : s->TakeReports()) kinds.push_back(r.kind);
    EXPECT_EQ(kinds, (std::vector{StoreReport::Kind::WriteFailed, StoreReport::Kind::WritingAgain}));
    auto other = Store::Open(path_);
    EXPECT_EQ(other->GetInt("during"), 2);
    EXPECT_EQ(other->GetInt("later"), 3);
    EXPECT_FALSE(other->HasKey("before"));
}

TEST_F(StoreTest, ADamagedFileIsMovedAsideAndAnEmptyStoreStarts) {
    // A store of many long values, spread over many pages.
    auto bigStore = [](const std::string& path) {
        auto s = Store::Open(path);
        for (int i = 0; i < 400; ++i) s->SetString("key" + std::to_string(i), std::string(300, 'a' + i % 26));
        s->Commit();
    };
    struct Case {
        const char* name;
        std::function<void(const std::string& path)> make;
    };
    const std::vector<Case> cases = {
        {"not a database",
         [](const std::string& p) { WriteFile(p, std::string(5000, 'G') + "this is no database"); }},
        {"another program's database",
         [](const std::string& p) { RawSql(p, "CREATE TABLE scores(name TEXT, points INT)"); }},
        {"a newer layout",
         [](const std::string& p) {
             Store::Open(p)->SetInt("x", 1);
             RawSql(p, "PRAGMA user_version=2");
         }},
        {"our version with other columns",
         [](const std::string& p) { RawSql(p, "CREATE TABLE prefs(a, b, c); PRAGMA user_version=1"); }},
        {"overwritten pages",
         [&](const std::string& p) {
             bigStore(p);
             std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
             f.seekp(3 * 4096);
             f << std::string(8192, '\x55');
         }},
        {"cut short",
         [&](const std::string& p) {
             bigStore(p);
             fs::resize_file(p, fs::file_size(p) / 2);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string dir = MakeTempDir(), path = dir + "/prefs.sqlite";
        c.make(path);
        std::string original = ReadFile(path);
        Log::Take();

        auto s = Store::Open(path);
        EXPECT_TRUE(s->persistent());
        EXPECT_EQ(s->size(), 0u);
        EXPECT_TRUE(Log::Contains("is damaged")) << testing::PrintToString(Log::Take());
        auto aside = AsideFiles(dir);
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_TRUE(ReadFile(aside[0]) == original) << "the file moved aside is not the original";

        s->SetInt("fresh", 1);
        s.reset();
        EXPECT_EQ(Store::Open(path)->GetInt("fresh"), 1);
        EXPECT_EQ(AsideFiles(dir).size(), 1u);
        fs::remove_all(dir);
    }
}

TEST_F(StoreTest, AWriteAheadLogOfADamagedFileGoesAsideWithIt) {
    // A file whose newest pages (an unknown layout version and a key) are still in its log.
    std::string saved = dir_ + "/saved";
    {
        auto s = Store::Open(path_);
        s->SetInt("ghost", 1);
        s->Commit();
        RawSql(path_, "PRAGMA user_version=2");
        // While a connection is open the log is not folded back into the file.
        fs::copy_file(path_, saved);
        fs::copy_file(path_ + "-wal", saved + "-wal");
    }
    fs::copy_file(saved, path_, fs::copy_options::overwrite_existing);
    fs::copy_file(saved + "-wal", path_ + "-wal", fs::copy_options::overwrite_existing);

    auto s = Store::Open(path_);
    EXPECT_TRUE(Log::Contains("unknown layout version 2"));
    EXPECT_FALSE(s->HasKey("ghost"));
    s.reset();
    EXPECT_FALSE(Store::Open(path_)->HasKey("ghost"));
    auto aside = AsideFiles(dir_);
    ASSERT_EQ(aside.size(), 1u);
    // Moved with its log, the old file still holds what it held.
    ASSERT_TRUE(fs::exists(aside[0].string() + "-wal"));
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(aside[0].c_str(), &db), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = 'ghost'", -1, &st, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(st, 0), 1);
    sqlite3_finalize(st);
    sqlite3_close(db);

    // Damaged again within the same second: a second name, nothing overwritten.
    WriteFile(path_, std::string(4096, 'H'));
    Store::Open(path_);
    EXPECT_EQ(AsideFiles(dir_).size(), 2u);
}

TEST_F(StoreTest, AnEmptyFileIsANewStoreNotADamagedOne) {
    WriteFile(path_, "");
    auto s = Store::Open(path_);
    EXPECT_TRUE(s->persistent());
    EXPECT_FALSE(Log::Contains("damaged"));
    EXPECT_TRUE(AsideFiles(dir_).empty());
}

// Opens the store in a child process that has dropped to an unprivileged user (when the tests
// run as root, which reads and writes anything), and reports what it found: the kinds of the
// reports, whether it is persistent or read-only, and the value of "BestScore".
struct OpenedAs {
    std::vector<StoreReport::Kind> kinds;
    std::string detail;
    bool persistent = false, readOnly = false;
    int best = -1;
};
OpenedAs OpenAsAnotherUser(const std::string& path) {
    int fds[2];
    EXPECT_EQ(pipe(fds), 0);
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
        Log::SetEcho(false);
        auto s = Store::Open(path);
        std::string out = std::to_string(s->persistent()) + " " + std::to_string(s->readOnly()) + " " +
                          std::to_string(s->GetInt("BestScore", -1));
        for (auto& r : s->TakeReports()) out += " " + std::to_string(static_cast<int>(r.kind));
        if (write(fds[1], out.data(), out.size()) < 0) _exit(4);
        _exit(0);
    }
    close(fds[1]);
    std::string got;
    char buf[256];
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) got.append(buf, static_cast<std::size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child failed";
    OpenedAs o;
    std::istringstream in(got);
    int p = 0, r = 0, k = 0;
    in >> p >> r >> o.best;
    o.persistent = p;
    o.readOnly = r;
    while (in >> k) o.kinds.push_back(static_cast<StoreReport::Kind>(k));
    return o;
}

TEST_F(StoreTest, EachKindOfStoreFaultHasItsOwnOutcome) {
    using K = StoreReport::Kind;
    struct Case {
        const char* name;
        std::function<void(const std::string& dir, const std::string& path)> make;
        std::vector<K> reports;
        bool persistent, readOnly;
        int best;            // what the run reads
        bool fileUntouched;  // the original bytes are still at the path
    };
    auto saved = [](const std::string& path) {
        auto s = Store::Open(path);
        s->SetInt("BestScore", 1295);
    };
    const std::vector<Case> cases = {
        {"a sound file", [&](auto&, auto& p) { saved(p); chmod(p.c_str(), 0666); }, {}, true, false, 1295, false},
        {"a file that cannot be read",
         [&](auto&, auto& p) { saved(p); chmod(p.c_str(), 0000); }, {K::MemoryOnly}, false, false, -1, true},
        {"a file that cannot be written",
         [&](auto&, auto& p) { saved(p); chmod(p.c_str(), 0444); }, {K::ReadOnly}, false, true, 1295, true},
        {"a folder that cannot be written",
         [&](auto&, auto& p) {
             saved(p);
             chmod(p.c_str(), 0666);
         },
         {K::ReadOnly}, false, true, 1295, true},
        {"not a database",
         [](auto&, auto& p) {
             WriteFile(p, std::string(5000, 'G'));
             chmod(p.c_str(), 0666);
         },
         {K::MovedAside}, true, false, -1, false},
        {"an empty file", [](auto&, auto& p) { WriteFile(p, ""); chmod(p.c_str(), 0666); }, {}, true, false, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string dir = MakeTempDir(), path = dir + "/prefs.sqlite";
        c.make(dir, path);
        if (fs::exists(path + "-wal")) chmod((path + "-wal").c_str(), 0666);
        if (fs::exists(path + "-shm")) chmod((path + "-shm").c_str(), 0666);
        std::string before = ReadFile(path);
        // Open to the other user; only the folder case keeps them from writing in it.
        chmod(dir.c_str(), std::string(c.name) == "a folder that cannot be written" ? 0555 : 0777);
        OpenedAs o = OpenAsAnotherUser(path);
        EXPECT_EQ(o.kinds, c.reports);
        EXPECT_EQ(o.persistent, c.persistent);
        EXPECT_EQ(o.readOnly, c.readOnly);
        EXPECT_EQ(o.best, c.best);
        if (c.fileUntouched) {
            EXPECT_TRUE(ReadFile(path) == before) << "the file was changed";
            EXPECT_TRUE(AsideFiles(dir).empty());
        }
        if (c.reports == std::vector<K>{K::MovedAside}) {
            EXPECT_EQ(AsideFiles(dir).size(), 1u);
        }
        chmod(dir.c_str(), 0700);
        fs::remove_all(dir);
    }
}

TEST_F(StoreTest, OnlyTheLastFiveDamagedFilesAreKept) {
    for (int i = 0; i < 7; ++i) {
        WriteFile(path_, "garbage " + std::to_string(i) + std::string(5000, 'G'));
        Store::Open(path_);
    }
    auto aside = AsideFiles(dir_);
    ASSERT_EQ(aside.size(), 5u);
    std::vector<std::string> kept;
    for (auto& f : aside) kept.push_back(ReadFile(f).substr(0, 9));
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::string>{"garbage 2", "garbage 3", "garbage 4", "garbage 5", "garbage 6"}));
    // The store and the files it creates beside it are its owner's only.
    EXPECT_EQ(fs::status(path_).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
}

// The child of the full-disk test: a file-size limit stands for the full disk. Exits with
// the number of the first check that failed (0: all held).
[[noreturn]] void FillTheDiskAndFreeIt(const std::string& path) {
    Log::SetEcho(false);
    signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead of ending the process
    auto s = Store::Open(path);
    s->SetInt("before", 1);
    if (!s->Flush()) _exit(1);
    s->TakeReports();
    std::uintmax_t biggest = 0;
    for (const char* side : {"", "-wal"}) {
        std::error_code ec;
        biggest = std::max<std::uintmax_t>(biggest, fs::file_size(path + side, ec));
    }
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    rlimit tight = limit;
    tight.rlim_cur = biggest + 8192;
    if (setrlimit(RLIMIT_FSIZE, &tight) != 0) _exit(2);
    // Frames of changes that no longer fit.
    for (int frame = 0; frame < 20; ++frame) {
        for (int k = 0; k < 100; ++k) s->SetString("big" + std::to_string(frame * 100 + k), std::string(300, 'x'));
        s->CommitInBackground();
    }
    if (s->Flush()) _exit(3);
    if (s->GetString("big1999").size() != 300) _exit(4);  // still seen by the game
    if (s->pendingCount() < 2000) _exit(5);                // and kept
    auto reports = s->TakeReports();
    if (reports.size() != 1 || reports[0].kind != StoreReport::Kind::DiskFull) _exit(6);
    if (s->Flush()) _exit(7);
    if (!s->TakeReports().empty()) _exit(8);  // told once
    // Space again: the next attempt writes everything.
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(9);
    if (!s->Flush()) _exit(10);
    reports = s->TakeReports();
    if (reports.size() != 1 || reports[0].kind != StoreReport::Kind::WritingAgain) _exit(11);
    s->Close();
    _exit(0);
}

TEST_F(StoreTest, AFullDiskKeepsTheChangesTellsOnceAndWritesThemWhenSpaceReturns) {
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) FillTheDiskAndFreeIt(path_);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << "the child ended by signal " << WTERMSIG(status);
    ASSERT_EQ(WEXITSTATUS(status), 0) << "check " << WEXITSTATUS(status) << " failed";
    auto s = Store::Open(path_);
    EXPECT_EQ(s->GetInt("before"), 1);
    EXPECT_EQ(s->GetString("big0").size(), 300u);
    EXPECT_EQ(s->GetString("big1999").size(), 300u);
}

// The child of the crash test: frame after frame (about one every 8 ms, a game's pace), the
// frame number into every key and the frame handed to the writer as the game does at the end
// of a frame. Down the pipe go the frame just handed over and the newest frame known to be in
// the file. Never returns.
[[noreturn]] void WriteFramesUntilKilled(const std::string& path, int reportFd, int keys) {
    Log::SetEcho(false);
    auto s = Store::Open(path);
    if (!s->persistent()) _exit(2);
    std::vector<std::string> names;
    for (int k = 0; k < keys; ++k) names.push_back("key" + std::to_string(k));
    int confirmed = s->GetInt("frame");
    for (int frame = confirmed + 1; frame < 1000000; ++frame) {
        if (s->pendingCount() == 0) confirmed = frame - 1;
        for (auto& n : names) s->SetInt(n, frame);
        s->SetInt("frame", frame);
        s->CommitInBackground();
        int report[2] = {frame, confirmed};
        if (write(reportFd, report, sizeof report) != sizeof report) _exit(4);
        usleep(8000);
    }
    _exit(5);
}

TEST_F(StoreTest, AKillAtAnyMomentLosesAtMostTheLastFramesAndNeverHalfOfOne) {
    constexpr int kKeys = 200;
    constexpr int kKills = 24;
    std::mt19937 rng(static_cast<unsigned>(testing::UnitTest::GetInstance()->random_seed()) + 17);
    int verified = 0;  // the frame the file held after the previous kill
    int mostLost = 0, withinTwo = 0;
    for (int round = 0; round < kKills; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            WriteFramesUntilKilled(path_, fds[1], kKeys);
        }
        close(fds[1]);
        // Mostly early kills; every fourth one late enough for the log to fold back into the
        // file (a checkpoint) while the writer runs.
        bool late = round % 4 == 3;
        int handed = verified, confirmed = verified, report[2];
        if (late) {
            // A late kill comes after the writer has committed at least one new frame, however
            // slow the machine (at a game's pace that is the first few frames).
            auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
            while (confirmed <= verified && std::chrono::steady_clock::now() < until &&
                   read(fds[0], report, sizeof report) == sizeof report) {
                handed = report[0];
                confirmed = report[1];
            }
            EXPECT_GT(confirmed, verified) << "the writer never committed a frame";
        }
        usleep(std::uniform_int_distribution<unsigned>(late ? 150000 : 0, late ? 400000 : 60000)(rng));
        kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself with " << WEXITSTATUS(status);

        while (read(fds[0], report, sizeof report) == sizeof report) {
            handed = report[0];
            confirmed = report[1];
        }
        close(fds[0]);

        auto s = Store::Open(path_);
        ASSERT_TRUE(s->persistent());
        int held = s->GetInt("frame");
        EXPECT_GE(held, confirmed) << "a frame known to be written is gone";
        EXPECT_GE(held, verified);
        // At most the frame being written and the one handed after it (one more: handed and
        // killed before it was reported).
        EXPECT_LE(held, handed + 1);
        // How many frames the kill lost. The writer keeps up at a game's pace, so a kill mostly
        // finds only the last frame or two unwritten; a machine busy with other work stalls the
        // writer for longer now and then, so this is a figure, not a limit.
        withinTwo += handed - held <= 2;
        mostLost = std::max(mostLost, handed - held);
        int disagreeing = 0;
        for (int k = 0; k < kKeys; ++k) disagreeing += s->GetInt("key" + std::to_string(k)) != held;
        ASSERT_EQ(disagreeing, 0) << "frame " << held << " is only partly in the file";
        verified = held;
    }
    std::printf("most frames lost by a kill: %d; kills that lost at most the last two: %d of %d\n", mostLost,
                withinTwo, kKills);
    EXPECT_GT(verified, kKills) << "the writer hardly ever got to commit";
    EXPECT_FALSE(Log::Contains("damaged"));
    EXPECT_TRUE(AsideFiles(dir_).empty());
}

}  // namespace
