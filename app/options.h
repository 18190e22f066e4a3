// The command line.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
    bool headless = false;
    bool help = false;
    bool demo = false;
    bool autoplay = false;
    std::string script;
    float frameTime = 1.f / 60.f;
    std::string start;  // "", "classic", "level:N", "100balls"
    int turns = 0;      // with autoplay: stop after this many turns (0: never)
    bool checkLevels = false;   // play the catalogue with the bot and report
    std::string checkOnly;      // with checkLevels: "A-B" or "A" (catalogue indexes)
    std::string checkOut;       // with checkLevels: also write the Markdown report here
    std::optional<std::uint64_t> seed;
    std::string dataDir;
    std::string clock;
    std::string config;
    int width = 540, height = 960;
};

// Parses argv. On a bad option, or one that would do nothing with the others given (--script
// without --headless...), returns nullopt and sets `error`.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);
const char* Usage();

}  // namespace app
