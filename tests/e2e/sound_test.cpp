// A classic game in a real window is heard: SDL's disk audio driver writes what the mixer plays
// to a file, which the test reads back.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include "game_process.h"

namespace {

using e2e::GameProcess;
using e2e::TempDir;

long LoudSamplesIn(const std::string& soundFile) {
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

// Plays a windowed autoplay game for at least `least`, and on until more than `enough` loud
// samples are written or `most` has gone by (a loaded machine may take long to start the
// game); returns the loud samples written and sets `played` to how long the game ran.
long LoudSamples(const std::string& dataDir, const std::string& soundFile, std::chrono::milliseconds least,
                 long enough, std::chrono::milliseconds* played = nullptr,
                 std::chrono::milliseconds most = std::chrono::seconds(60)) {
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
    auto began = std::chrono::steady_clock::now();
    auto ran = [&] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - began);
    };
    std::this_thread::sleep_for(least);
    while (ran() < most && LoudSamplesIn(soundFile) <= enough)
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    if (played) *played = ran();
    kill(pid, SIGTERM);
    int status;
    waitpid(pid, &status, 0);
    return LoudSamplesIn(soundFile);
}

TEST(Sound, AWindowedGameIsHeardUnlessSoundIsOff) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (run through tools/test.sh)";
    TempDir data;
    std::chrono::milliseconds heardAfter{};
    EXPECT_GT(LoudSamples(data.path(), data.path() + "/on.raw", std::chrono::seconds(3), 1000, &heardAfter), 1000);

    TempDir quiet;
    {
        GameProcess setup({"--data-dir", quiet.path()});
        setup.Send({{"cmd", "prefs.set"}, {"key", "Sound"}, {"int", 1}});
        setup.Send({{"cmd", "quit"}});
        ASSERT_EQ(setup.Wait(), 0);
    }
    // As long as the sounding game took to be heard, so that this one had the same chance.
    auto playFor = std::max<std::chrono::milliseconds>(std::chrono::seconds(3), heardAfter);
    EXPECT_EQ(LoudSamples(quiet.path(), quiet.path() + "/off.raw", playFor, 0, nullptr, playFor), 0);
}

}  // namespace
