// Json: small helpers over nlohmann::ordered_json (keys keep the order they were set in).
// Nothing here throws into the caller: malformed input gives std::nullopt or false and a log line.
#pragma once
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

using JsonValue = nlohmann::ordered_json;

class Json {
public:
    // Parses a whole text. Malformed text logs "json: <what> is malformed: <reason>" (the
    // reason names the place, never the text itself, which may carry a token) and gives nullopt.
    static std::optional<JsonValue> Parse(std::string_view text, std::string_view what = "text");

    // Compact text, no spaces or line breaks, keys in order. Invalid UTF-8 in strings is
    // replaced by U+FFFD rather than failing.
    static std::string Dump(const JsonValue& value);

    // The member `key` of an object, or null when `obj` is not an object or has no such key.
    static const JsonValue* Member(const JsonValue& obj, std::string_view key);

    // Reads obj[key] into out. A missing key (or a null value, or obj itself null) leaves out
    // as it was and counts as read. A value of the wrong kind leaves out as it was and gives
    // false; so does an integer that does not fit, or a number with a fraction (3.0 reads as 3).
    static bool Read(const JsonValue& obj, std::string_view key, std::int32_t& out);
    static bool Read(const JsonValue& obj, std::string_view key, std::int64_t& out);
    static bool Read(const JsonValue& obj, std::string_view key, double& out);
    static bool Read(const JsonValue& obj, std::string_view key, float& out);
    static bool Read(const JsonValue& obj, std::string_view key, bool& out);
    static bool Read(const JsonValue& obj, std::string_view key, std::string& out);
};

}  // namespace eng
