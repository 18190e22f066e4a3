// Fuzz target body: the input as the text of a settings file.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/platform/log.h"
#include "engine/platform/settings.h"

namespace fuzz {

inline void SettingsText(const std::uint8_t* data, std::size_t size) {
    static bool quiet = (eng::Log::SetEcho(false), true);
    (void)quiet;
    std::string why;
    bool read = eng::Settings::LoadText(std::string_view(reinterpret_cast<const char*>(data), size), &why);
    // A refusal always says why.
    if (!read && why.empty()) __builtin_trap();
    eng::Settings::GetNumber("serverUrl");
    eng::Settings::Clear();
    eng::Log::Take();
}

}  // namespace fuzz
