/*
 * Works out the data and cache folders afresh on each request, trying a folder set by the program,
 * then the environment, then the home folder, then a temporary one. The chosen folder is created
 * on the way out, so the store and log paths built on it can be opened directly. The two folders
 * set by the program are the only state.
 */
#include "engine/platform/paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/platform/log.h"

namespace eng {

namespace {

namespace fs = std::filesystem;

constexpr std::uintmax_t kLogRotateBytes = 1 << 20;

std::string gDataDir;   // set by SetDataDir; empty for the default
std::string gCacheDir;  // set by SetCacheDir

// An environment folder is only used when it is absolute, as the XDG rules say.
std::string AbsoluteEnv(const char* name) {
    const char* v = std::getenv(name);
    return v && v[0] == '/' ? v : "";
}

std::string Home() {
    std::string home = AbsoluteEnv("HOME");
    if (!home.empty()) return home;
    // Used when HOME is unset or relative. The password entry belongs to the C library, so its
    // folder is copied into the returned string.
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && pw->pw_dir[0] == '/')
        return pw->pw_dir;
    return "";
}

std::string TempDir() {
    std::error_code ec;
    fs::path tmp = fs::temp_directory_path(ec);
    if (ec) tmp = "/tmp";
    // The user id keeps users who share one temporary folder apart.
    return (tmp / ("rowbreaker-" + std::to_string(getuid()))).string();
}

std::string Ensure(const std::string& dir) {
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        fs::create_directories(dir, ec);
        // A failure is only logged and the path is still returned, so the caller meets the error
        // when it opens a file there.
        if (ec) Log::Error("paths: cannot create " + dir + ": " + ec.message());
    }
    return dir;
}

std::string MakeAbsolute(const std::string& dir) {
    std::error_code ec;
    fs::path p = fs::absolute(dir, ec);
    // Resolved when set, so a later change of working directory does not move the folder: "a/../b"
    // set from /home becomes "/home/b".
    return ec ? dir : p.lexically_normal().string();
}

}  // namespace

std::string Paths::DataDir() {
    if (!gDataDir.empty()) return Ensure(gDataDir);
    if (std::string xdg = AbsoluteEnv("XDG_DATA_HOME"); !xdg.empty()) return Ensure(xdg + "/rowbreaker");
    if (std::string home = Home(); !home.empty()) return Ensure(home + "/.local/share/rowbreaker");
    return Ensure(TempDir() + "/data");
}

void Paths::SetDataDir(const std::string& dir) { gDataDir = dir.empty() ? "" : MakeAbsolute(dir); }

std::string Paths::CacheDir() {
    if (!gCacheDir.empty()) return Ensure(gCacheDir);
    if (!gDataDir.empty()) return Ensure(gDataDir + "/cache");
    if (std::string xdg = AbsoluteEnv("XDG_CACHE_HOME"); !xdg.empty()) return Ensure(xdg + "/rowbreaker");
    if (std::string home = Home(); !home.empty()) return Ensure(home + "/.cache/rowbreaker");
    return Ensure(TempDir() + "/cache");
}

void Paths::SetCacheDir(const std::string& dir) { gCacheDir = dir.empty() ? "" : MakeAbsolute(dir); }

std::string Paths::StoreFile() { return DataDir() + "/prefs.sqlite"; }
std::string Paths::LogFile() { return DataDir() + "/rowbreaker.log"; }

void Paths::StartLogFile() {
    std::string log = LogFile();
    std::error_code ec;
    // When file_size fails it returns the largest value, which passes the size test, so ec has to
    // be looked at after it.
    if (fs::is_regular_file(log, ec) && fs::file_size(log, ec) > kLogRotateBytes && !ec)
        fs::rename(log, log + ".1", ec);
    // Opened after the rename, so new lines go to a fresh file and not to the one just put aside.
    Log::SetFile(log);
}

}  // namespace eng
