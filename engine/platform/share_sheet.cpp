/*
 * Puts a file in the cache folder, starts an opener process on it and later turns the child's exit
 * status into a share result. Share() does the first two steps and queues an entry for every
 * request, even one that failed; Poll() collects finished children without waiting and then runs
 * their callbacks. The queue is a plain global without a lock, so Share(), Poll() and pending()
 * must run on one thread. No callback arrives unless Poll() keeps being called.
 */
#include "engine/platform/share_sheet.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "engine/platform/log.h"
#include "engine/platform/paths.h"

extern char** environ;

namespace eng {

namespace {

namespace fs = std::filesystem;

// A share that never started a child keeps pid at -1 from the beginning, so the next Poll()
// delivers it without calling waitpid.
struct PendingShare {
    pid_t pid = -1;  // -1 once finished
    ShareResult result = ShareResult::Unknown;
    std::string target;
    ShareSheet::Callback done;
};

std::vector<PendingShare> gPending;
std::string gOpener = "xdg-open";

// A variable that is set but empty counts as unset: DISPLAY="" without WAYLAND_DISPLAY gives
// false.
bool HasDesktop() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

// Starts the opener with the file as its one argument; its output goes nowhere.
int Spawn(const std::string& program, const std::string& file, pid_t& pid) {
    // The actions are carried out in the child before the program starts, so the game's own
    // standard streams are untouched.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // posix_spawn wants non-const pointers and a null at the end of the array. The strings belong
    // to the caller and outlive the call.
    std::vector<char*> argv = {const_cast<char*>(program.c_str()), const_cast<char*>(file.c_str()), nullptr};
    // The error number is the return value, not errno, which is why the caller passes rc to
    // strerror. A program holding a slash is taken as a path; a bare name such as "xdg-open" is
    // searched on PATH.
    int rc = program.find('/') != std::string::npos
                 ? posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ)
                 : posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return rc;
}

// The file's place in the cache folder, copying it there when it lies elsewhere.
bool PlaceInCache(const std::string& file, std::string& placed) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) {
        Log::Line("share: \"" + file + "\" is not a file; nothing is shared");
        return false;
    }
    // Source and cache are both resolved through symbolic links and "..", so that two spellings of
    // one folder compare equal below.
    fs::path source = fs::weakly_canonical(file, ec);
    if (ec) source = fs::absolute(file);
    fs::path cache = fs::weakly_canonical(Paths::CacheDir(), ec);
    if (ec) cache = Paths::CacheDir();
    // Only a file directly in the cache folder is used in place; one in a subfolder is copied up
    // like a file from elsewhere.
    if (source.parent_path() == cache) {
        placed = source.string();
        return true;
    }
    // Only the file name is kept: a/pic.png and b/pic.png share one destination, and the later
    // copy replaces the earlier.
    fs::path dest = cache / source.filename();
    fs::copy_file(source, dest, fs::copy_options::overwrite_existing, ec);
    if (ec) {
        Log::Line("share: cannot copy \"" + file + "\" to the cache folder: " + ec.message());
        return false;
    }
    placed = dest.string();
    return true;
}

}  // namespace

const char* ShareResultName(ShareResult result) {
    switch (result) {
        case ShareResult::Shared: return "Shared";
        case ShareResult::NotShared: return "NotShared";
        case ShareResult::Unknown: break;
    }
    return "Unknown";
}

void ShareSheet::Share(const std::string& file, const std::string& /*subject*/,
                       const std::string& /*text*/, Callback done) {
    PendingShare share;
    share.done = std::move(done);
    // Failure is the starting assumption; each path that does not start a child leaves it as it
    // is.
    share.result = ShareResult::NotShared;
    std::string placed;
    if (!HasDesktop()) {
        Log::Line("share: no desktop to share with (DISPLAY is not set); nothing is shared");
    } else if (PlaceInCache(file, placed)) {
        pid_t pid = -1;
        if (int rc = Spawn(gOpener, placed, pid); rc != 0) {
            Log::Line("share: cannot start " + gOpener + ": " + std::strerror(rc));
        } else {
            share.pid = pid;
            // Undecided until Poll() reads the exit status.
            share.result = ShareResult::Unknown;
            share.target = fs::path(gOpener).filename().string();
        }
    }
    // Failures are queued too, so the callback never runs inside Share() and callers see one order
    // of events.
    gPending.push_back(std::move(share));
}

void ShareSheet::Poll() {
    if (gPending.empty()) return;
    std::vector<PendingShare> finished;
    for (auto it = gPending.begin(); it != gPending.end();) {
        if (it->pid > 0) {
            int status = 0;
            pid_t got = waitpid(it->pid, &status, WNOHANG);
            // 0 means the child is still running. An interrupted call tells nothing about the
            // child, so the entry waits for the next Poll().
            if (got == 0 || (got < 0 && errno == EINTR)) {
                ++it;
                continue;
            }
            // Only a normal exit with status 0 counts as shared. A child ended by a signal has no
            // exit status and is logged as -1.
            if (got == it->pid && WIFEXITED(status) && WEXITSTATUS(status) == 0) {
                it->result = ShareResult::Shared;
            } else if (got == it->pid) {
                it->result = ShareResult::NotShared;
                Log::Line("share: " + it->target + " did not take the file (exit status " +
                          std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1) + ")");
                it->target.clear();
            }  // else: the child was reaped elsewhere; the result stays Unknown
            it->pid = -1;
        }
        // The entry leaves gPending before its callback runs, so pending() no longer counts it and
        // a new Share() cannot disturb this loop.
        finished.push_back(std::move(*it));
        it = gPending.erase(it);
    }
    // Callbacks last: they may start another share.
    for (auto& share : finished)
        if (share.done) share.done(share.result, share.target);
}

std::size_t ShareSheet::pending() { return gPending.size(); }

void ShareSheet::SetOpener(const std::string& program) { gOpener = program.empty() ? "xdg-open" : program; }

}  // namespace eng
