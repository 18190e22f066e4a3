/*
 * Parses, writes and reads JSON without letting parse errors escape as exceptions. The Read
 * overloads go through Lookup, which separates an absent value, where the caller's default stays,
 * from a container that cannot hold keys. Each overload then checks the kind before assigning, so
 * a failed read leaves the output untouched.
 */
#include "engine/net/json.h"

#include <cmath>
#include <limits>

#include "engine/platform/log.h"

namespace eng {

namespace {

// The value at key, null for a missing key; false when obj cannot hold keys at all.
bool Lookup(const JsonValue& obj, std::string_view key, const JsonValue*& value) {
    value = nullptr;
    if (obj.is_null()) return true;
    if (!obj.is_object()) return false;
    value = Json::Member(obj, key);
    // Treats an explicit null like a missing key, so callers test one pointer.
    if (value && value->is_null()) value = nullptr;
    return true;
}

template <class Int>
bool ReadInteger(const JsonValue& obj, std::string_view key, Int& out) {
    const JsonValue* v = nullptr;
    if (!Lookup(obj, key, v)) return false;
    if (!v) return true;
    using Limits = std::numeric_limits<Int>;
    // Checked before the signed case, because is_number_integer is also true for unsigned values.
    // Reading 3000000000 into an int32 fails here, as it exceeds 2147483647.
    if (v->is_number_unsigned()) {
        auto u = v->get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(Limits::max())) return false;
        out = static_cast<Int>(u);
        return true;
    }
    if (v->is_number_integer()) {
        auto i = v->get<std::int64_t>();
        if (i < static_cast<std::int64_t>(Limits::min()) || i > static_cast<std::int64_t>(Limits::max()))
            return false;
        out = static_cast<Int>(i);
        return true;
    }
    if (v->is_number_float()) {
        double d = v->get<double>();
        // min() is minus a power of two, so both bounds are exact doubles.
        const double lo = static_cast<double>(Limits::min()), hi = -lo;
        // For int32 the range is -2147483648 up to but excluding 2147483648, so 3.0 reads as 3
        // while 3.5 and 2147483648.0 fail. The finite test comes first and keeps NaN and infinity
        // from the cast.
        if (!std::isfinite(d) || d != std::floor(d) || d < lo || d >= hi) return false;
        out = static_cast<Int>(d);
        return true;
    }
    return false;
}

}  // namespace

std::optional<JsonValue> Json::Parse(std::string_view text, std::string_view what) {
    try {
        return JsonValue::parse(text.begin(), text.end());
    } catch (const JsonValue::exception& e) {
        std::string reason = e.what();
        // nlohmann quotes the last bytes it read; they stay out of the log.
        if (auto cut = reason.find("; last read"); cut != std::string::npos) reason.resize(cut);
        Log::Line("json: " + std::string(what) + " is malformed: " + reason);
        return std::nullopt;
    }
}

std::string Json::Dump(const JsonValue& value) {
    // An indent of -1 selects the compact form; the replace handler avoids the exception that
    // invalid UTF-8 would raise.
    return value.dump(-1, ' ', false, JsonValue::error_handler_t::replace);
}

const JsonValue* Json::Member(const JsonValue& obj, std::string_view key) {
    if (!obj.is_object()) return nullptr;
    auto it = obj.find(key);
    // Points into obj, so it is valid only while obj lives and is not modified.
    return it == obj.end() ? nullptr : &*it;
}

bool Json::Read(const JsonValue& obj, std::string_view key, std::int32_t& out) {
    return ReadInteger(obj, key, out);
}
bool Json::Read(const JsonValue& obj, std::string_view key, std::int64_t& out) {
    return ReadInteger(obj, key, out);
}

bool Json::Read(const JsonValue& obj, std::string_view key, double& out) {
    const JsonValue* v = nullptr;
    if (!Lookup(obj, key, v)) return false;
    if (!v) return true;
    if (!v->is_number()) return false;
    out = v->get<double>();
    return true;
}

bool Json::Read(const JsonValue& obj, std::string_view key, float& out) {
    // Starts from the current value, so a missing key writes the same number back.
    double d = out;
    if (!Read(obj, key, d)) return false;
    out = static_cast<float>(d);
    return true;
}

bool Json::Read(const JsonValue& obj, std::string_view key, bool& out) {
    const JsonValue* v = nullptr;
    if (!Lookup(obj, key, v)) return false;
    if (!v) return true;
    if (!v->is_boolean()) return false;
    out = v->get<bool>();
    return true;
}

bool Json::Read(const JsonValue& obj, std::string_view key, std::string& out) {
    const JsonValue* v = nullptr;
    if (!Lookup(obj, key, v)) return false;
    if (!v) return true;
    if (!v->is_string()) return false;
    out = v->get<std::string>();
    return true;
}

}  // namespace eng
