// The level checker: parses every shipped layout, then plays catalogue entries headless with the
// autoplay bot and reports, per entry, whether the bot cleared it within its ball count, the
// turns it took and the stars it reached. Each entry is played in a scene of its own over a
// store in memory, so the checker touches no saved progress.
#pragma once
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace game {

struct LevelCheckOptions {
    std::uint64_t seed = 1;
    float frameTime = 1.f / 30.f;
    int maxTurns = 60;               // a game still running after this many turns is not cleared
    float maxSimulatedSeconds = 3600;
};

// Every layout resource the catalogue names, through the parser: one line per broken file.
std::vector<std::string> CheckShippedLayouts(int normalLevels = 99);

// Plays catalogue entry `index` with the bot: index, kind, number, balls, bricks, cleared,
// turns, stars, simulated seconds, how the game ended.
nlohmann::ordered_json CheckLevel(int index, const LevelCheckOptions& options);

// The whole report as a Markdown table with a summary (the difficulty curve).
std::string LevelCheckTable(const std::vector<nlohmann::ordered_json>& results,
                            const std::vector<std::string>& layoutErrors, double realSeconds);

}  // namespace game
