/*
 * Builds the dated store key for today's score on first use and returns that same string until the
 * static reset drops it.
 */
#include "game/core/hash_const.h"

#include <cstdio>
#include <optional>

#include "engine/platform/clock.h"
#include "engine/scene/static_reset.h"

namespace game {

namespace {
std::optional<std::string> todayKey;

// Local date as "MM/dd/yy".
std::string TodayText() {
    eng::LocalDateTime now = eng::Clock::Now();
    char buf[16];
    // The year is folded into 0 to 99: 2024 gives 24, and -1 gives 99.
    std::snprintf(buf, sizeof buf, "%02d/%02d/%02d", now.month % 100, now.day % 100,
                  ((now.year % 100) + 100) % 100);
    return buf;
}
}  // namespace

ENG_STATIC_RESET({ todayKey.reset(); });

const std::string& HashConst::todayLevelBest() {
    if (!todayKey) todayKey = "TotalLevelBest" + TodayText();
    return *todayKey;
}

}  // namespace game
