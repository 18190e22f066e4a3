// The program as a shell runs it: options that cannot work stop it with a message, and
// SIGTERM or SIGINT end any kind of run cleanly with the store committed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "game_process.h"

namespace {

using e2e::GameProcess;
using e2e::Json;
using e2e::TempDir;

struct Outcome {
    int exitCode = -1;  // -1: killed by a signal, or did not end
    bool ended = false;
    std::string out, err;
};

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs the program with these arguments and standard input from /dev/null. With `sig`, sends
// it after `after`, and not before the file `waitFor` (when given) holds the text `mark`.
// Waits at most `limit` for the end, then kills the program.
Outcome RunProgram(const TempDir& dir, std::vector<std::string> args, int sig = 0,
            std::chrono::milliseconds after = {}, std::chrono::seconds limit = std::chrono::seconds(30),
            const std::string& waitFor = {}, const std::string& mark = {}) {
    std::string outFile = dir.path() + "/stdout.txt", errFile = dir.path() + "/stderr.txt";
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&fa, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    args.insert(args.begin(), ROWBREAKER_BINARY);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    Outcome o;
    if (posix_spawn(&pid, ROWBREAKER_BINARY, &fa, nullptr, argv.data(), environ) != 0) return o;
    posix_spawn_file_actions_destroy(&fa);
    auto began = std::chrono::steady_clock::now();
    bool sent = sig == 0;
    int status = 0;
    while (std::chrono::steady_clock::now() - began < limit) {
        if (waitpid(pid, &status, WNOHANG) == pid) {
            o.ended = true;
            break;
        }
        if (!sent && std::chrono::steady_clock::now() - began >= after &&
            (waitFor.empty() || Slurp(waitFor).find(mark) != std::string::npos)) {
            kill(pid, sig);
            sent = true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (!o.ended) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    } else if (WIFEXITED(status)) {
        o.exitCode = WEXITSTATUS(status);
    }
    o.out = Slurp(outFile);
    o.err = Slurp(errFile);
    return o;
}

Json Pref(const std::string& dataDir, const std::string& key) {
    GameProcess p({"--data-dir", dataDir});
    Json v = p.Send({{"cmd", "prefs.get"}, {"key", key}});
    p.Send({{"cmd", "quit"}});
    p.Wait();
    return v;
}

TEST(CommandLine, OptionsThatCannotWorkStopTheProgramWithAMessage) {
    TempDir dir;
    std::string fifo = dir.path() + "/fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::string broken = dir.path() + "/broken.json";
    std::ofstream(broken) << "{\"serverUrl\": \"http://127.0.0.1\",\n oops }";
    std::string script = dir.path() + "/script.txt";
    std::ofstream(script) << "{\"cmd\":\"quit\"}\n";
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    const Case cases[] = {
        {{"--headless", "--data-dir", ""}, "--data-dir needs a folder"},
        {{"--headless", "--script", dir.path()}, "is a folder"},
        {{"--headless", "--script", dir.path() + "/none.txt"}, "No such file"},
        {{"--autoplay", "--turns", "5"}, "--turns needs --headless and --autoplay"},
        {{"--headless", "--turns", "5"}, "--turns needs --headless and --autoplay"},
        {{"--frame-time", "0.1"}, "--frame-time needs --headless"},
        {{"--headless", "--config", dir.path() + "/none.json"}, "none.json: No such file"},
        {{"--headless", "--config", broken}, "broken.json: not JSON: parse error at line 2"},
        {{"--headless", "--config", fifo}, "fifo: not a regular file"},
        {{"--headless", "--config", "/dev/zero"}, "/dev/zero: not a regular file"},
        {{"--headless", "--config", dir.path()}, "not a regular file"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        if (std::find(args.begin(), args.end(), "--data-dir") == args.end())
            args.insert(args.end(), {"--data-dir", dir.path() + "/data"});
        Outcome o = RunProgram(dir, args);
        std::string shown;
        for (auto& a : c.args) shown += a + " ";
        ASSERT_TRUE(o.ended) << shown << "hangs";
        EXPECT_EQ(o.exitCode, 2) << shown << o.err;
        std::string first = o.err.substr(0, o.err.find('\n'));
        EXPECT_NE(first.find(c.message), std::string::npos) << shown << "-> " << o.err;
    }
    // A good script through --script runs and ends.
    Outcome ok = RunProgram(dir, {"--headless", "--script", script, "--data-dir", dir.path() + "/data"});
    EXPECT_EQ(ok.exitCode, 0) << ok.err;
    EXPECT_NE(ok.out.find("\"ok\":true"), std::string::npos);
}

// A signal while the driver waits for a command, and in the middle of a long step: the
// program ends at once with status 0, and the change made just before is in the store.
TEST(StopSignal, EndsADriverRunCleanlyAndCommitsTheStore) {
    for (int sig : {SIGTERM, SIGINT}) {
        for (bool midStep : {false, true}) {
            TempDir data;
            GameProcess game({"--start", "classic", "--data-dir", data.path()});
            ASSERT_EQ(game.Send({{"cmd", "prefs.set"}, {"key", "Mark"}, {"int", 41 + sig}})["ok"], true);
            Json answer;
            if (midStep) {
                // Ten million frames take minutes; the signal ends them after the current one.
                game.SendAsync({{"cmd", "step"}, {"frames", 10000000}});
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
            }
            int status = game.SignalAndWait(sig);
            EXPECT_EQ(status, 0) << "signal " << sig << (midStep ? " mid-step" : " idle");
            EXPECT_EQ(Pref(data.path(), "Mark")["int"], 41 + sig) << "signal " << sig;
            std::string log = Slurp(data.path() + "/rowbreaker.log");
            EXPECT_NE(log.find(std::string("Stopped by ") + (sig == SIGTERM ? "SIGTERM" : "SIGINT")),
                      std::string::npos);
        }
    }
}

// The bot's long run stops on SIGTERM and still prints its figures.
TEST(StopSignal, EndsAnAutoplayRunWithItsSummary) {
    TempDir data;
    Outcome o = RunProgram(data,
                    {"--headless", "--autoplay", "--start", "classic", "--turns", "1000000",
                     "--seed", "3", "--data-dir", data.path() + "/data"},
                    SIGTERM, std::chrono::milliseconds(1500), std::chrono::seconds(60),
                    data.path() + "/data/rowbreaker.log", "autoplay: the first frame is played");
    ASSERT_TRUE(o.ended);
    EXPECT_EQ(o.exitCode, 0) << o.err;
    Json summary = Json::parse(o.out, nullptr, false);
    ASSERT_TRUE(summary.is_object()) << o.out;
    EXPECT_EQ(summary["stopped"], "SIGTERM");
    EXPECT_GT(summary["frames"].get<int>(), 0);
}

TEST(StopSignal, EndsAWindowRun) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (run through tools/test.sh)";
    TempDir data;
    Outcome o = RunProgram(data, {"--start", "classic", "--data-dir", data.path() + "/data"}, SIGTERM,
                    std::chrono::milliseconds(1500));
    ASSERT_TRUE(o.ended);
    EXPECT_EQ(o.exitCode, 0) << o.err;
    EXPECT_NE(Slurp(data.path() + "/data/rowbreaker.log").find("Stopped by SIGTERM"),
              std::string::npos);
}

}  // namespace
