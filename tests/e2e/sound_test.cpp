// A classic game in a real window is heard: SDL's disk audio driver writes what the mixer plays
// to a file, which the test reads back.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include "game_process.h"

namespace {

using e2e::GameProcess;
using e2e::TempDir;

// Plays a windowed autoplay game for a few seconds; returns the loud samples written.
long LoudSamples(const std::string& dataDir, const std::string& soundFile) {
    std::vector<std::string> args{ROWBREAKER_BINARY, "--autoplay", "--data-dir", dataDir};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string v = *e;
        if (v.rfind("SDL_AUDIODRIVER=", 0) != 0 && v.rfind("SDL_DISKAUDIOFILE=", 0) != 0)
            env.push_back(v);
    }
    env.push_back("SDL_AUDIODRIVER=disk");
    env.push_back("SDL_DISKAUDIOFILE=" + soundFile);
    std::vector<char*> envp;
    for (auto& v : env) envp.push_back(v.data());
    envp.push_back(nullptr);
    pid_t pid;
    if (posix_spawn(&pid, ROWBREAKER_BINARY, nullptr, nullptr, argv.data(), envp.data()) != 0)
        return -1;
    sleep(3);
    kill(pid, SIGTERM);
    int status;
    waitpid(pid, &status, 0);
    std::ifstream in(soundFile, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    long loud = 0;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        int16_t s = static_cast<int16_t>(static_cast<unsigned char>(bytes[i]) |
                                         (static_cast<unsigned char>(bytes[i + 1]) << 8));
        if (s > 500 || s < -500) ++loud;
    }
    return loud;
}

TEST(Sound, AWindowedGameIsHeardUnlessSoundIsOff) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (run through tools/test.sh)";
    TempDir data;
    EXPECT_GT(LoudSamples(data.path(), data.path() + "/on.raw"), 1000);

    TempDir quiet;
    {
        GameProcess setup({"--data-dir", quiet.path()});
        setup.Send({{"cmd", "prefs.set"}, {"key", "Sound"}, {"int", 1}});
        setup.Send({{"cmd", "quit"}});
        ASSERT_EQ(setup.Wait(), 0);
    }
    EXPECT_EQ(LoudSamples(quiet.path(), quiet.path() + "/off.raw"), 0);
}

}  // namespace
