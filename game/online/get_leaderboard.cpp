/*
 * Fetches a day's ranking and passes it to the interface. Both the leaderboard window and the
 * automatic top three after a level game go through the same coroutine, which builds the query,
 * waits, stores the parsed answer in BackendManager and then tells UIManager which view to
 * refresh.
 */
#include "game/online/get_leaderboard.h"

#include <cstdio>
#include <cstdlib>

#include "engine/platform/clock.h"
#include "engine/platform/log.h"
#include "engine/scene/static_reset.h"
#include "game/core/game_core_manager.h"
#include "game/online/backend_manager.h"
#include "game/online/backend_request.h"
#include "game/online/sl_manager.h"
#include "game/ui/ui_manager.h"

namespace game {

ENG_STATIC_RESET({ GetLeaderboard::intance = nullptr; });

namespace {
// The shortest decimal form of a double: 7, 5.5, -3.5.
std::string Shortest(double v) {
    char text[40];
    // Precision grows until the text parses back to the same value: 5.5 gives "6" with one digit,
    // which fails, then "5.5" with two. Seventeen significant digits are enough for any finite
    // double, so the loop needs no more.
    for (int digits = 1; digits <= 17; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, v);
        if (std::strtod(text, nullptr) == v) break;
    }
    return text;
}
}  // namespace

std::string GetLeaderboard::Query(const std::string& date) {
    std::string path = "score/view?game_id=1&date=" + date;
    if (!BackendManager::isLogedIn) path += "&timezone=" + Shortest(eng::Clock::UtcOffsetHours());
    return path;
}

std::string GetLeaderboard::Today() {
    const auto now = eng::Clock::Now();
    char text[16];
    // Zero padding keeps the fixed ten-character form, such as 2024-03-07, which fits the buffer
    // with its terminator.
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", now.year, now.month, now.day);
    return text;
}

void GetLeaderboard::Start() {
    // A level game's result shows today's top three.
    // Played offline (no server address) the box keeps its dashes: no notice at every level's end.
    gameOver_ = GameCoreManager::ActionOnGameOver.Subscribe([this] {
        if (GameCoreManager::playeMode != 1) return;
        if (BackendManager::serverURL.empty()) eng::Log::Line("top three: playing offline");
        else Top3();
    });
}

void GetLeaderboard::OnDestroy() {
    // The callback captures this, so it must be removed before the component goes away.
    GameCoreManager::ActionOnGameOver.Unsubscribe(gameOver_);
    if (intance == this) intance = nullptr;
}

void GetLeaderboard::GetLeaderBoard(const std::string& date, bool reload) { StartCoroutine(Fetch(date, false, reload)); }

void GetLeaderboard::Top3() { StartCoroutine(Fetch(Today(), true, false)); }

// The date is held by value because the caller's string may be gone when the answer arrives.
eng::Routine GetLeaderboard::Fetch(std::string date, bool top3, bool reload) {
    eng::HttpRequest req = BackendRequest::Get(Query(date), false);
    co_await req;
    if (!req.ok()) {
        if (top3) eng::Log::Line(req.valid() ? req.errorText() : std::string("offline: no server address"));
        SL_Manager::Notice("Are you connected to the internet?", false);
        co_return;
    }
    // The answer is stored before the interface is called, as the views read it from boardRoot.
    // Without a UIManager it is still stored, just not shown.
    if (!BackendManager::leaderboarData(req.body())) {
        eng::Log::Line("leaderboard: the server's answer is not a leaderboard; the list keeps what it had");
        co_return;
    }
    if (!UIManager::instance) co_return;
    if (top3) UIManager::instance->GetTop3();
    else UIManager::instance->GetLeaderBoard(reload);
}

}  // namespace game
