#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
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

    s->SetString("k", "12");
    EXPECT_EQ(s->GetInt("k"), 0);  // a string is not read as a number
    EXPECT_EQ(s->GetFloat("k"), 0.0f);
    s->SetFloat("k", 2.5f);  // a write of another kind replaces the kind
    EXPECT_EQ(s->KindOf("k"), PrefKind::Float);
    EXPECT_EQ(s->GetString("k"), "");
    EXPECT_EQ(s->GetFloat("k"), 2.5f);
    EXPECT_EQ(s->GetInt("k"), 0);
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
    ASSERT_TRUE(s->Commit());

    sqlite3* blocker = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &blocker), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(blocker, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    Log::Take();
    s->SetInt("during", 2);
    s->DeleteKey("before");
    EXPECT_FALSE(s->Commit());
    EXPECT_FALSE(s->Commit());
    EXPECT_EQ(s->GetInt("during"), 2);
    EXPECT_EQ(s->pendingCount(), 2u);
    auto lines = Log::Take();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](auto& l) { return l.find("could not write") != std::string::npos; }),
              1);
    sqlite3_exec(blocker, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(blocker);

    EXPECT_TRUE(s->Commit());
    EXPECT_TRUE(Log::Contains("works again"));
    auto other = Store::Open(path_);
    EXPECT_EQ(other->GetInt("during"), 2);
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

// The child of the crash test: frame after frame, the frame number into every key, one commit
// per frame, and the number of each committed frame reported down the pipe. Never returns.
[[noreturn]] void WriteFramesUntilKilled(const std::string& path, int reportFd, int keys) {
    Log::SetEcho(false);
    auto s = Store::Open(path);
    if (!s->persistent()) _exit(2);
    std::vector<std::string> names;
    for (int k = 0; k < keys; ++k) names.push_back("key" + std::to_string(k));
    for (int frame = s->GetInt("frame") + 1; frame < 1000000; ++frame) {
        for (auto& n : names) s->SetInt(n, frame);
        s->SetInt("frame", frame);
        if (!s->Commit()) _exit(3);
        if (write(reportFd, &frame, sizeof frame) != sizeof frame) _exit(4);
    }
    _exit(5);
}

TEST_F(StoreTest, AKillAtAnyMomentKeepsEveryCommittedFrameAndNoHalfFrame) {
    constexpr int kKeys = 200;
    constexpr int kKills = 48;
    std::mt19937 rng(static_cast<unsigned>(testing::UnitTest::GetInstance()->random_seed()) + 17);
    int verified = 0;  // the frame the file held after the previous kill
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
        usleep(std::uniform_int_distribution<unsigned>(late ? 100000 : 0, late ? 400000 : 40000)(rng));
        kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself with " << WEXITSTATUS(status);

        int reported = verified, frame = 0;
        while (read(fds[0], &frame, sizeof frame) == sizeof frame) reported = frame;
        close(fds[0]);

        auto s = Store::Open(path_);
        ASSERT_TRUE(s->persistent());
        int held = s->GetInt("frame");
        // Every reported frame is there; at most one more (committed, killed before reporting).
        EXPECT_GE(held, reported);
        EXPECT_LE(held, reported + 1);
        EXPECT_GE(held, verified);
        int disagreeing = 0;
        for (int k = 0; k < kKeys; ++k) disagreeing += s->GetInt("key" + std::to_string(k)) != held;
        ASSERT_EQ(disagreeing, 0) << "frame " << held << " is only partly in the file";
        verified = held;
    }
    EXPECT_GT(verified, kKills) << "the writer hardly ever got to commit";
    EXPECT_FALSE(Log::Contains("damaged"));
    EXPECT_TRUE(AsideFiles(dir_).empty());
}

}  // namespace
