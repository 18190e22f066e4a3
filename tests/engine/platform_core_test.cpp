/*
 * Exercises random numbers, text resource loading, folder lookup and the log file through the
 * engine's static calls. The state behind those calls is shared, so the random tests begin from
 * their own seed, the two fixtures reset folders and log settings in TearDown, and EnvVar puts
 * environment variables back. File tests work in a fresh temporary folder that the fixture creates
 * in SetUp and deletes last. Tests of failed loads also read the log lines gathered in memory, so
 * old lines must be cleared first.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <vector>

#include "engine/platform/log.h"
#include "engine/platform/paths.h"
#include "engine/platform/random.h"
#include "engine/platform/resources.h"

namespace fs = std::filesystem;
using namespace eng;

namespace {

std::string MakeTempDir() {
    // mkdtemp overwrites the X characters in place, so the pattern must be a writable string, and
    // afterwards it holds the real folder name.
    std::string pattern = (fs::path(testing::TempDir()) / "rowbreaker-platform-XXXXXX").string();
    EXPECT_NE(mkdtemp(pattern.data()), nullptr);
    return pattern;
}

void WriteFile(const fs::path& p, const std::string& text) {
    // An ofstream does not create missing folders, so they are made first. The temporary stream
    // closes at the end of its statement, so the text is written before the function returns.
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Sets an environment variable for the life of the object.
class EnvVar {
public:
    // Only the name pointer is kept, so the name must outlive the object, as a string literal
    // does. A null value unsets the variable.
    EnvVar(const char* name, const char* value) : name_(name) {
        // The old value is copied before the change because setenv may invalidate the pointer
        // getenv returned.
        if (const char* old = std::getenv(name)) old_ = old;
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    // An empty optional means the variable did not exist before, which differs from existing with
    // empty text, so it is unset again.
    ~EnvVar() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(RandomTest, ASeedRepeatsItsSequence) {
    auto draw = [](std::uint64_t seed) {
        Random::Seed(seed);
        std::vector<float> out;
        // Each entry combines an integer draw and a float draw, so both kinds must repeat for the
        // lists to match.
        for (int i = 0; i < 50; ++i) out.push_back(static_cast<float>(Random::Range(0, 1000)) + Random::Value());
        return out;
    };
    EXPECT_EQ(draw(42), draw(42));
    EXPECT_NE(draw(42), draw(43));
}

TEST(RandomTest, IntegerRangesAreHalfOpenAndEven) {
    Random::Seed(7);
    struct Case {
        int lo, hi;
    };
    for (Case c : {Case{0, 1}, Case{2, 5}, Case{-5, 5}, Case{0, 9}}) {
        SCOPED_TRACE(testing::Message() << "[" << c.lo << ", " << c.hi << ")");
        std::vector<int> counts(static_cast<std::size_t>(c.hi - c.lo), 0);
        // Draws grow with the width, so each value is expected 20000 times: [2, 5) gets 60000
        // draws, and each count may be off by 1000.
        const int draws = 20000 * (c.hi - c.lo);
        for (int i = 0; i < draws; ++i) {
            int v = Random::Range(c.lo, c.hi);
            // ASSERT stops the test here, before an out-of-range value could index outside counts.
            ASSERT_GE(v, c.lo);
            ASSERT_LT(v, c.hi);
            ++counts[static_cast<std::size_t>(v - c.lo)];
        }
        for (int n : counts) EXPECT_NEAR(n, 20000, 20000 * 0.05);
    }
    // An empty or reversed range gives its lower end.
    EXPECT_EQ(Random::Range(3, 3), 3);
    EXPECT_EQ(Random::Range(5, 2), 5);
    // The widest range stays inside and reaches both halves.
    bool negative = false, positive = false;
    for (int i = 0; i < 200; ++i) {
        // The width, 4294967295, does not fit in an int, so a plain hi - lo would overflow.
        int v = Random::Range(INT_MIN, INT_MAX);
        ASSERT_LT(v, INT_MAX);
        (v < 0 ? negative : positive) = true;
    }
    EXPECT_TRUE(negative && positive);
}

TEST(RandomTest, FloatRangesIncludeBothEnds) {
    Random::Seed(11);
    // Both start beyond the opposite end of [0, 1], so the first draw replaces them.
    float lowest = 2, highest = -1;
    for (int i = 0; i < 200000; ++i) {
        float v = Random::Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
        float r = Random::Range(-2.5f, 7.0f);
        ASSERT_GE(r, -2.5f);
        ASSERT_LE(r, 7.0f);
        // Reversed float bounds must still give a value between them, unlike the integer form,
        // which returns its first argument.
        float reversed = Random::Range(1.0f, -1.0f);
        ASSERT_GE(reversed, -1.0f);
        ASSERT_LE(reversed, 1.0f);
    }
    EXPECT_LT(lowest, 0.001f);
    EXPECT_GT(highest, 0.999f);
    EXPECT_EQ(Random::Range(4.0f, 4.0f), 4.0f);
    // The difference of these bounds overflows a float to infinity. A NaN result would fail both
    // comparisons.
    float widest = Random::Range(-FLT_MAX, FLT_MAX);
    EXPECT_TRUE(widest >= -FLT_MAX && widest <= FLT_MAX);
}

class ResourcesTest : public testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        // Drops lines left by earlier tests.
        Log::Take();
        base_ = MakeTempDir();
        root_ = base_ + "/assets";
        WriteFile(root_ + "/levelShape/levelShape1.txt", "1 0 1\n2");
        WriteFile(root_ + "/notes", "plain");
        WriteFile(base_ + "/secret.txt", "outside");
        fs::create_symlink(base_ + "/secret.txt", root_ + "/link.txt");
        Resources::SetRoot(root_);
    }
    void TearDown() override {
        Resources::SetRoot("");
        Log::SetEcho(true);
        fs::remove_all(base_);
    }
    std::string base_, root_;
};

// "notes" has no ending on disk, so the bare name must work as well as the name with .txt added.
TEST_F(ResourcesTest, LoadsByPathWithOrWithoutTheTextEnding) {
    EXPECT_EQ(Resources::LoadText("levelShape/levelShape1"), "1 0 1\n2");
    EXPECT_EQ(Resources::LoadText("levelShape/levelShape1.txt"), "1 0 1\n2");
    EXPECT_EQ(Resources::LoadText("notes"), "plain");
    EXPECT_EQ(Resources::LoadText("levelShape/./levelShape1"), "1 0 1\n2");
}

TEST_F(ResourcesTest, MissingAndOutsidePathsGiveNothingAndALogLine) {
    struct Case {
        const char* path;
        const char* logged;
    };
    const Case cases[] = {
        {"levelShape/levelShape2", "not found"},
        {"levelShape", "not a file"},
        {"", "refused"},
        {"../secret.txt", "refused"},
        {"levelShape/../../secret", "refused"},
        {"/etc/hostname", "refused"},
        {"link", "refused"},  // a link inside that points outside
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Several cases expect "refused", so a line left from the previous case could satisfy the
        // check below.
        Log::Take();
        EXPECT_EQ(Resources::LoadText(c.path), std::nullopt);
        EXPECT_TRUE(Log::Contains(c.logged)) << testing::PrintToString(Log::Take());
    }
}

TEST(ResourcesRootTest, TheGamesAssetsFolderIsFoundByDefault) {
    Resources::SetRoot("");
    // Both sides are normalised so that different spellings of the same folder compare equal.
    EXPECT_EQ(fs::weakly_canonical(Resources::Root()),
              fs::weakly_canonical(fs::path(ROWBREAKER_SOURCE_DIR) / "assets"));
}

class PathsTest : public testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        base_ = MakeTempDir();
    }
    void TearDown() override {
        Paths::SetDataDir("");
        Paths::SetCacheDir("");
        // StartLogFile points the log into the temporary folder, so this is reset before the
        // folder is deleted.
        Log::SetFile("");
        Log::SetEcho(true);
        fs::remove_all(base_);
    }
    std::string base_;
};

TEST_F(PathsTest, DefaultFoldersFollowXdgThenHome) {
    // HOME stays set for both blocks, while the inner variables are restored at each closing
    // brace.
    EnvVar home("HOME", (base_ + "/home").c_str());
    {
        EnvVar data("XDG_DATA_HOME", (base_ + "/xdg-data").c_str());
        EnvVar cache("XDG_CACHE_HOME", (base_ + "/xdg-cache").c_str());
        EXPECT_EQ(Paths::DataDir(), base_ + "/xdg-data/rowbreaker");
        EXPECT_EQ(Paths::CacheDir(), base_ + "/xdg-cache/rowbreaker");
    }
    {
        // A relative XDG path counts as unset, so the folder under HOME is used.
        EnvVar data("XDG_DATA_HOME", "relative/is/ignored");
        EnvVar cache("XDG_CACHE_HOME", nullptr);
        EXPECT_EQ(Paths::DataDir(), base_ + "/home/.local/share/rowbreaker");
        EXPECT_EQ(Paths::CacheDir(), base_ + "/home/.cache/rowbreaker");
    }
    // Nothing in the test creates these folders, so asking for the paths must have done it.
    EXPECT_TRUE(fs::is_directory(base_ + "/xdg-data/rowbreaker"));
    EXPECT_TRUE(fs::is_directory(base_ + "/home/.cache/rowbreaker"));
}

TEST_F(PathsTest, AGivenDataFolderIsCreatedAndHoldsTheStoreLogAndCache) {
    Paths::SetDataDir(base_ + "/given/deeper");
    EXPECT_EQ(Paths::DataDir(), base_ + "/given/deeper");
    EXPECT_TRUE(fs::is_directory(base_ + "/given/deeper"));
    EXPECT_EQ(Paths::StoreFile(), base_ + "/given/deeper/prefs.sqlite");
    // The cache sits inside the given data folder until a cache folder of its own is set.
    EXPECT_EQ(Paths::CacheDir(), base_ + "/given/deeper/cache");
    Paths::SetCacheDir(base_ + "/c");
    EXPECT_EQ(Paths::CacheDir(), base_ + "/c");

    // The log goes to the data folder; an overgrown log is kept once as ".1".
    WriteFile(Paths::LogFile(), std::string(1100000, 'o'));
    Paths::StartLogFile();
    Log::Line("into the file");
    EXPECT_EQ(ReadFile(Paths::LogFile()), "into the file\n");
    EXPECT_EQ(fs::file_size(Paths::LogFile() + ".1"), 1100000u);
    // The log now holds only 14 bytes, so a second start keeps it and the next line is appended.
    Paths::StartLogFile();
    Log::Line("again");
    EXPECT_EQ(ReadFile(Paths::LogFile()), "into the file\nagain\n");
}

}  // namespace
