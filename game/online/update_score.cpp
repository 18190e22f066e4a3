/*
 * Uploads the score when the game-over hook is raised and the player is logged in. Start
 * subscribes and OnDestroy unsubscribes, because the handler captures `this`. The upload runs as a
 * coroutine and a failure goes no further than the log.
 */
#include "game/online/update_score.h"

#include "engine/platform/log.h"
#include "engine/scene/static_reset.h"
#include "game/core/game_statistic.h"
#include "game/online/backend_manager.h"
#include "game/online/backend_request.h"

namespace game {

ENG_STATIC_RESET({ UpdateScore::instance = nullptr; });

void UpdateScore::Start() {
    gameOver_ = BackendManager::ActionOnGameOver.Subscribe([this] {
        if (BackendManager::isLogedIn) SendScore();
    });
}

void UpdateScore::OnDestroy() {
    BackendManager::ActionOnGameOver.Unsubscribe(gameOver_);
    if (instance == this) instance = nullptr;
}

eng::Routine UpdateScore::Send() {
    const int levels = BackendManager::instance ? static_cast<int>(BackendManager::instance->allData.allUnlockedLevel.size()) : 0;
    // The level sent is one less than the number of unlocked entries: five entries send 4.
    eng::HttpRequest req = BackendRequest::Post(
        "score", {{"score", std::to_string(GameStatistic::todaySavedScore())}, {"game_id", "1"}, {"level", std::to_string(levels - 1)}},
        true);
    co_await req;
    if (!req.ok()) eng::Log::Line("score: " + (req.valid() ? req.errorText() : std::string("offline")));
}

void UpdateScore::SendScore() { StartCoroutine(Send()); }

}  // namespace game
