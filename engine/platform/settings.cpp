/*
 * Keeps settings as text in one map shared by the whole program, filled from a JSON file, a JSON
 * text or single Set calls. LoadFile reads the file within a size bound and passes the content to
 * LoadText, which merges it into the map; later values replace earlier ones with the same key.
 * Numbers are turned back from text each time they are asked for. The map has no lock.
 */
#include "engine/platform/settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/platform/log.h"

namespace eng {

namespace {
std::map<std::string, std::string>& Values() {
    // Built on first use, so it is ready even for code that runs before main.
    static std::map<std::string, std::string> values;
    return values;
}
}  // namespace

namespace {

// Returns false so that a caller can store the reason and fail in one statement.
bool Refuse(std::string* error, const std::string& why) {
    if (error) *error = why;
    return false;
}

}  // namespace

bool Settings::LoadFile(const std::string& path, std::string* error) {
    std::string why;
    // Every way out of the reading ends in one place below, where the failure is logged and passed
    // on.
    bool ok = [&] {
        // Opened without waiting, then checked: a FIFO or a device is never read.
        int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (fd < 0) return Refuse(&why, std::strerror(errno));
        struct stat st {};
        std::string text;
        // Asks about the open descriptor and not the path, so the file checked is the file read
        // even if the path is replaced meanwhile.
        bool good = fstat(fd, &st) == 0;
        if (!good) why = std::strerror(errno);
        else if (!S_ISREG(st.st_mode)) good = Refuse(&why, "not a regular file");
        else if (static_cast<std::uint64_t>(st.st_size) > kMaxFileBytes)
            good = Refuse(&why, "larger than " + std::to_string(kMaxFileBytes) + " bytes");
        // Read at most one byte past the bound, in case the file grows meanwhile.
        while (good && text.size() <= kMaxFileBytes) {
            char chunk[16384];
            ssize_t got = read(fd, chunk, sizeof chunk);
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) good = Refuse(&why, std::strerror(errno));
            // Zero means the end of the file; a negative result has already stored its reason.
            if (got <= 0) break;
            text.append(chunk, static_cast<std::size_t>(got));
        }
        close(fd);
        // The size seen at the start may be out of date by now, so the bound is applied again to
        // what was really read.
        if (good && text.size() > kMaxFileBytes)
            good = Refuse(&why, "larger than " + std::to_string(kMaxFileBytes) + " bytes");
        return good && LoadText(text, &why);
    }();
    if (!ok) {
        Log::Warn("settings file " + path + " not used: " + why);
        if (error) *error = why;
    }
    return ok;
}

bool Settings::LoadText(std::string_view text, std::string* error) {
    nlohmann::json doc;
    try {
        // The whole text is parsed before the map is touched, so text that is not JSON changes no
        // setting.
        doc = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        // "[json.exception.parse_error.101] parse error at line 2, column 9: ..." without the tag.
        std::string what = e.what();
        auto tag = what.find("] ");
        return Refuse(error, "not JSON: " + (tag == std::string::npos ? what : what.substr(tag + 2)));
    }
    if (!doc.is_object()) return Refuse(error, "not a JSON object");
    // Keys missing from the text keep their values. One value of an unusable type is skipped with
    // a warning, and the call still succeeds.
    for (auto& [k, v] : doc.items()) {
        if (v.is_string())
            Values()[k] = v.get<std::string>();
        else if (v.is_number() || v.is_boolean())
            Values()[k] = v.dump();
        else
            Log::Warn("settings: value of \"" + k + "\" is not a string or number, ignored");
    }
    return true;
}

void Settings::Set(const std::string& key, const std::string& value) { Values()[key] = value; }

std::string Settings::GetString(const std::string& key, const std::string& fallback) {
    auto it = Values().find(key);
    return it == Values().end() ? fallback : it->second;
}

double Settings::GetNumber(const std::string& key, double fallback) {
    auto it = Values().find(key);
    if (it == Values().end()) return fallback;
    try {
        std::size_t used = 0;
        double d = std::stod(it->second, &used);
        // The number must use up the whole text: "12" gives 12, but "12px" stops after 2 of 4
        // characters and gives the fallback.
        return used == it->second.size() ? d : fallback;
    } catch (...) {
        // stod throws when the text does not start with a number, as with "true" stored from a
        // JSON boolean, or when the number is too large for a double.
        return fallback;
    }
}

bool Settings::Has(const std::string& key) { return Values().count(key) > 0; }
void Settings::Clear() { Values().clear(); }

}  // namespace eng
