// The settings file: a flat JSON object read from a regular file of bounded size; anything
// else is refused with the reason and changes nothing.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/platform/settings.h"

namespace fs = std::filesystem;
using eng::Settings;

namespace {

// Loads settings from files written into a fresh temporary folder and checks what is read or why a
// file is refused. Settings keeps its values in static state, so they are cleared before and after
// each test, and the folder goes with everything in it.
class SettingsFile : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X letters in place, so it needs a writable string, which afterwards
        // holds the real folder name.
        std::string pattern = (fs::path(testing::TempDir()) / "rowbreaker-settings-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        Settings::Clear();
    }
    void TearDown() override {
        Settings::Clear();
        fs::remove_all(dir_);
    }
    std::string Write(const std::string& name, const std::string& text) {
        std::string path = (dir_ / name).string();
        // The stream is a temporary that closes at the end of this statement, so the text is in
        // the file before the path is returned.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    fs::path dir_;
};

TEST_F(SettingsFile, ReadsAFlatObjectOfValues) {
    std::string why;
    ASSERT_TRUE(Settings::LoadFile(
        Write("ok.json", R"({"server":"http://127.0.0.1:8080","retries":3,"debug":true,"skip":[1]})"),
        &why))
        << why;
    EXPECT_EQ(Settings::GetString("server"), "http://127.0.0.1:8080");
    EXPECT_EQ(Settings::GetNumber("retries"), 3);
    EXPECT_EQ(Settings::GetString("debug"), "true");
    EXPECT_FALSE(Settings::Has("skip")) << "a list is not a setting";
}

TEST_F(SettingsFile, RefusesWhatIsNotASmallRegularJsonObject) {
    std::string fifo = (dir_ / "fifo").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        std::string path;
        const char* reason;
    };
    // The big file is valid JSON of kMaxFileBytes letters plus 8 bytes around them, so only its
    // size can refuse it. In the broken one the stray word stands on the third line, which the
    // reason must name.
    const Case cases[] = {
        {(dir_ / "missing.json").string(), "No such file"},
        {dir_.string(), "not a regular file"},
        {fifo, "not a regular file"},  // with no writer, reading it would wait for ever
        {"/dev/zero", "not a regular file"},  // an endless source
        {Write("big.json", "{\"a\":\"" + std::string(Settings::kMaxFileBytes, 'x') + "\"}"),
         "larger than"},
        {Write("broken.json", "{\n  \"server\": \"x\",\n  oops\n}"), "line 3"},
        {Write("list.json", "[1,2]"), "not a JSON object"},
        {Write("empty.json", ""), "not JSON"},
    };
    Settings::Set("server", "kept");
    for (const Case& c : cases) {
        std::string why;
        EXPECT_FALSE(Settings::LoadFile(c.path, &why)) << c.path;
        EXPECT_NE(why.find(c.reason), std::string::npos) << c.path << ": " << why;
    }
    EXPECT_EQ(Settings::GetString("server"), "kept") << "a refused file changes nothing";
}

}  // namespace
