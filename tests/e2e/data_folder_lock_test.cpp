// Two copies of the game on one data folder: the second says which process holds it and stops.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/e2e/game_process.h"

namespace {

// Runs the program to its end; its standard error and exit code.
int RunAndCapture(const std::string& args, std::string& err) {
    std::string cmd = std::string(ROWBREAKER_BINARY) + " " + args + " 2>&1 >/dev/null </dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return -1;
    char buf[512];
    while (std::fgets(buf, sizeof buf, p)) err += buf;
    int status = pclose(p);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(DataFolder, ASecondCopyNamesTheHolderAndStops) {
    e2e::TempDir data;
    e2e::GameProcess first({"--data-dir", data.path(), "--start", "classic"});
    ASSERT_TRUE(first.running());
    ASSERT_TRUE(first.Step(1).is_object());
    std::string pid;
    {
        FILE* f = std::fopen((data.path() + "/lock").c_str(), "r");
        ASSERT_NE(f, nullptr);
        char buf[32] = {};
        ASSERT_NE(std::fgets(buf, sizeof buf, f), nullptr);
        std::fclose(f);
        pid = std::string(buf).substr(0, std::string(buf).find('\n'));
    }
    std::string err;
    EXPECT_EQ(RunAndCapture("--headless --data-dir " + data.path(), err), 1);
    EXPECT_NE(err.find("in use by another copy of the game (process " + pid + ")"), std::string::npos) << err;

    // Once the first has gone, the folder is free.
    first.Send({{"cmd", "quit"}});
    EXPECT_EQ(first.Wait(), 0);
    err.clear();
    EXPECT_EQ(RunAndCapture("--headless --data-dir " + data.path(), err), 0) << err;
}

}  // namespace
