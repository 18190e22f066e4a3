#include "engine/platform/settings.h"

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/platform/log.h"

namespace eng {

namespace {
std::map<std::string, std::string>& Values() {
    static std::map<std::string, std::string> values;
    return values;
}
}  // namespace

bool Settings::LoadFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        Log::Warn("settings file not found: " + path);
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    auto doc = nlohmann::json::parse(ss.str(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        Log::Warn("settings file is not a JSON object, ignored: " + path);
        return false;
    }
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
        return used == it->second.size() ? d : fallback;
    } catch (...) {
        return fallback;
    }
}

bool Settings::Has(const std::string& key) { return Values().count(key) > 0; }
void Settings::Clear() { Values().clear(); }

}  // namespace eng
