// Runs the built program headless as a child process and talks to it through the driver.
#pragma once
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace e2e {

using Json = nlohmann::ordered_json;

// A fresh data folder, removed when the test ends.
class TempDir {
public:
    TempDir() {
        char tmpl[] = "/tmp/rowbreaker-e2e-XXXXXX";
        path_ = mkdtemp(tmpl);
    }
    ~TempDir() { std::filesystem::remove_all(path_); }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// A settings file that keeps the ad networks offline, written once per test program.
inline const std::string& OfflineAdsConfig() {
    static const std::string path = [] {
        // One file per test program, so programs running side by side never read a half-written one.
        std::string p = "/tmp/rowbreaker-e2e-ads-offline-" + std::to_string(getpid()) + ".json";
        if (FILE* f = std::fopen(p.c_str(), "w")) {
            std::fputs("{\"ads.mode\":\"offline\"}\n", f);
            std::fclose(f);
        }
        static struct Remover {
            std::string path;
            ~Remover() { std::remove(path.c_str()); }
        } remover{p};
        return p;
    }();
    return path;
}

class GameProcess {
public:
    explicit GameProcess(const std::vector<std::string>& args) {
        int toChild[2], fromChild[2];
        if (pipe(toChild) != 0 || pipe(fromChild) != 0) return;
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_adddup2(&fa, toChild[0], 0);
        posix_spawn_file_actions_adddup2(&fa, fromChild[1], 1);
        posix_spawn_file_actions_addclose(&fa, toChild[1]);
        posix_spawn_file_actions_addclose(&fa, fromChild[0]);
        std::vector<std::string> all{ROWBREAKER_BINARY, "--headless"};
        all.insert(all.end(), args.begin(), args.end());
        // Unless a test brings its own settings, the ad networks stay offline: no ad covers
        // the screens a test plays through.
        if (std::find(args.begin(), args.end(), "--config") == args.end()) {
            all.push_back("--config");
            all.push_back(OfflineAdsConfig());
        }
        std::vector<char*> argv;
        for (auto& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, ROWBREAKER_BINARY, &fa, nullptr, argv.data(), environ) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&fa);
        close(toChild[0]);
        close(fromChild[1]);
        in_ = fdopen(toChild[1], "w");
        out_ = fdopen(fromChild[0], "r");
    }
    ~GameProcess() {
        if (in_) std::fclose(in_);
        if (out_) std::fclose(out_);
        if (pid_ > 0 && !waited_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    bool running() const { return pid_ > 0; }

    // Sends one command and reads its answer (null when the program has gone).
    Json Send(const Json& cmd) { return SendLine(cmd.dump()); }
    Json SendLine(const std::string& line) {
        if (!in_ || !out_) return nullptr;
        std::fprintf(in_, "%s\n", line.c_str());
        std::fflush(in_);
        std::string answer;
        int c;
        while ((c = std::fgetc(out_)) != EOF && c != '\n') answer.push_back(static_cast<char>(c));
        if (answer.empty()) return nullptr;
        return Json::parse(answer, nullptr, false);
    }
    // Sends one command without waiting for its answer.
    void SendAsync(const Json& cmd) {
        if (!in_) return;
        std::fprintf(in_, "%s\n", cmd.dump().c_str());
        std::fflush(in_);
    }
    // Sends a signal and waits for the program to end, its standard input still open; returns
    // its exit status, or 128 + the signal that ended it.
    int SignalAndWait(int sig) {
        if (pid_ <= 0 || waited_) return -1;
        kill(pid_, sig);
        int status = 0;
        if (waitpid(pid_, &status, 0) != pid_) return -1;
        waited_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    Json Step(int frames) { return Send({{"cmd", "step"}, {"frames", frames}}); }
    Json State() { return Send({{"cmd", "state"}}); }

    // Steps until pred(state) holds, at most maxFrames frames; returns the last state.
    template <class Pred>
    Json StepUntil(Pred pred, int maxFrames, int chunk = 10) {
        Json s = State();
        for (int f = 0; f < maxFrames && !pred(s); f += chunk) {
            Step(chunk);
            s = State();
        }
        return s;
    }

    // Waits (without playing frames) until the store's writer has put every change in the file,
    // at most `limit`; true when it has. Headless frames go far faster than a game's, so right
    // after a step a busy machine may still be writing the last few dozen of them.
    bool WaitUntilWritten(std::chrono::seconds limit = std::chrono::seconds(60)) {
        auto until = std::chrono::steady_clock::now() + limit;
        for (;;) {
            Json r = Send({{"cmd", "prefs.pending"}});
            if (!r.is_object() || !r.contains("pending")) return false;
            if (r["pending"] == 0) return true;
            if (std::chrono::steady_clock::now() > until) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    // Waits for the program to end by itself; returns its exit status (or -1).
    int Wait() {
        if (in_) {
            std::fclose(in_);
            in_ = nullptr;
        }
        int status = 0;
        if (pid_ <= 0 || waitpid(pid_, &status, 0) != pid_) return -1;
        waited_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    void Kill() {
        if (pid_ <= 0 || waited_) return;
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        waited_ = true;
    }

private:
    pid_t pid_ = -1;
    FILE* in_ = nullptr;
    FILE* out_ = nullptr;
    bool waited_ = false;
};

}  // namespace e2e
