// Settings: values the game reads that a deployment may change (server address, ad ids, links).
// Code gives the defaults; `--config FILE` (a flat JSON object) overrides them.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace eng {

class Settings {
public:
    // The largest settings file read.
    static constexpr std::size_t kMaxFileBytes = 1 << 20;

    // Loads a JSON object of string, number or boolean values from a regular file of at most
    // kMaxFileBytes. On failure (missing, unreadable, not a regular file, too large, not a JSON
    // object) nothing changes, `error` (when given) says why and the log has a line. Values
    // of other kinds are skipped with a log line. Returns true when the file was read.
    static bool LoadFile(const std::string& path, std::string* error = nullptr);
    // The same for the text of such a file.
    static bool LoadText(std::string_view text, std::string* error = nullptr);
    static void Set(const std::string& key, const std::string& value);
    static std::string GetString(const std::string& key, const std::string& fallback = "");
    static double GetNumber(const std::string& key, double fallback = 0);
    static bool Has(const std::string& key);
    static void Clear();
};

}  // namespace eng
