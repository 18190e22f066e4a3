// Settings: values the game reads that a deployment may change (server address, ad ids, links).
// Code gives the defaults; `--config FILE` (a flat JSON object) overrides them.
#pragma once
#include <string>

namespace eng {

class Settings {
public:
    // Loads a JSON object of string, number or boolean values. A missing or malformed file is
    // reported in the log and changes nothing. Returns true when the file was read.
    static bool LoadFile(const std::string& path);
    static void Set(const std::string& key, const std::string& value);
    static std::string GetString(const std::string& key, const std::string& fallback = "");
    static double GetNumber(const std::string& key, double fallback = 0);
    static bool Has(const std::string& key);
    static void Clear();
};

}  // namespace eng
