/*
 * Sends each line to stderr, to an optional file and to a list in memory, all under one mutex so
 * that lines from different threads do not mix. Warn() and Error() add a prefix and go through
 * Line(). Take() and Contains() work on the list in memory alone.
 */
#include "engine/platform/log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <deque>
#include <mutex>

namespace eng {

namespace {
struct LogState {
    std::mutex mu;  // lines may come from a curl or audio thread
    std::FILE* file = nullptr;
    bool echo = true;
    std::deque<std::string> kept;
};
LogState& S() {
    // Created on first use, so logging works even from the constructors of other static objects.
    static LogState s;
    return s;
}
constexpr std::size_t kMaxKept = 10000;
}  // namespace

void Log::Line(std::string_view text) {
    auto& s = S();
    std::lock_guard lock(s.mu);
    if (s.echo) {
        std::fwrite(text.data(), 1, text.size(), stderr);
        std::fputc('\n', stderr);
    }
    if (s.file) {
        std::fwrite(text.data(), 1, text.size(), s.file);
        std::fputc('\n', s.file);
        // Flushed line by line, so what was logged before a crash is already out of the program's
        // buffer.
        std::fflush(s.file);
    }
    s.kept.emplace_back(text);
    // Past 10000 lines the oldest is dropped.
    if (s.kept.size() > kMaxKept) s.kept.pop_front();
}

void Log::Warn(std::string_view text) { Line(std::string("warning: ") + std::string(text)); }
void Log::Error(std::string_view text) { Line(std::string("error: ") + std::string(text)); }

void Log::SetFile(const std::string& path) {
    auto& s = S();
    bool failed = false;
    {
        std::lock_guard lock(s.mu);
        if (s.file) std::fclose(s.file);
        s.file = nullptr;
        if (!path.empty()) {
            // Readable by its owner only: the log may name the player's files and account.
            int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
            // If fdopen fails the descriptor is still ours to close; otherwise fclose closes it.
            if (fd >= 0 && !(s.file = ::fdopen(fd, "a"))) ::close(fd);
        }
        failed = !path.empty() && !s.file;
    }
    // Reported after the lock is released: Error() takes the same mutex, which is not recursive.
    if (failed) Error("log: cannot write to " + path);
}

void Log::SetEcho(bool echo) {
    auto& s = S();
    std::lock_guard lock(s.mu);
    s.echo = echo;
}

std::vector<std::string> Log::Take() {
    auto& s = S();
    std::lock_guard lock(s.mu);
    std::vector<std::string> out(s.kept.begin(), s.kept.end());
    // Contains() afterwards finds only lines logged since this call.
    s.kept.clear();
    return out;
}

bool Log::Contains(std::string_view text) {
    auto& s = S();
    std::lock_guard lock(s.mu);
    for (auto& l : s.kept)
        if (l.find(text) != std::string::npos) return true;
    return false;
}

}  // namespace eng
