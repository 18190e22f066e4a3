/*
 * Runs the tips panel through one showing as a coroutine. The PREPLAY hook switches the object on
 * and calls DoShow, which parks the panel at the left and starts Run; Run ends by moving the game
 * to INIT_LEVEL and raising the start banner. showing_ is true for that whole span and keeps the
 * mode-start hooks from hiding the panel midway.
 */
#include "game/ui/tips_manager.h"

#include "engine/scene/game_object.h"
#include "engine/time/routine.h"
#include "engine/tween/tweens.h"
#include "game/core/game_core_manager.h"
#include "game/core/game_statistic.h"
#include "game/ui/start_effect.h"

namespace game {

void TipsManager::Awake() {
    instance = this;
    if (!panel) panel = transform();
}

void TipsManager::Start() {
    if (startEffect) startEffect->gameObject()->SetActive(false);
    // The panel comes on with PREPLAY and goes with the start of any game.
    auto sub = [this](eng::Hook<>& h, std::function<void()> fn) { subs_.push_back({&h, h.Subscribe(std::move(fn))}); };
    sub(GameCoreManager::ActionOnPrePlay, [this] {
        gameObject()->SetActive(true);
        DoShow();
    });
    auto off = [this] {
        if (!showing_) gameObject()->SetActive(false);
    };
    sub(GameCoreManager::ActionOnInitClassicMode, off);
    sub(GameCoreManager::ActionOnInit100BallMode, off);
    sub(GameCoreManager::ActionOnIdle, [this] {
        showing_ = false;
        eng::Tweens::Kill(eng::ObjectRef(gameObject()));
        gameObject()->SetActive(false);
    });
    gameObject()->SetActive(false);
}

void TipsManager::OnDestroy() {
    for (auto& [h, id] : subs_) h->Unsubscribe(id);
    subs_.clear();
    if (instance == this) instance = nullptr;
}

void TipsManager::DoShow() {
    showing_ = true;
    eng::Vec3 p = panel->localPosition();
    panel->SetLocalPosition({-10, p.y, p.z});
    // Drops a Run still under way, so that only one of them reaches the step that sets INIT_LEVEL.
    StopAllCoroutines();
    StartCoroutine(Run());
}

eng::Routine TipsManager::Run() {
    // The panel crosses from left to right, x = -10 to 0 to 10. With a TimeUIAnimation of 0.4 each
    // slide lasts 0.6, so a showing takes about 0.5 + 0.6 + 5 + 0.6 = 6.7 seconds.
    const float slide = GameStatistic::TimeUIAnimation() * 1.5f;
    co_await eng::WaitForSecondsRealtime(0.5f);
    eng::Tween in = eng::Tweens::LocalMoveX(panel, 0, slide).SetEase(eng::Ease::OutBack);
    co_await eng::WaitUntil([in] { return !in.IsActive(); });
    co_await eng::WaitForSecondsRealtime(timeToShow);
    eng::Tween out = eng::Tweens::LocalMoveX(panel, 10, slide).SetEase(eng::Ease::InBack);
    co_await eng::WaitUntil([out] { return !out.IsActive(); });
    // Cleared before the state change, so hooks fired by it already find the showing over.
    showing_ = false;
    GameCoreManager::SetGAMESTATE(GameState::INIT_LEVEL);
    if (startEffect) {
        startEffect->gameObject()->SetActive(true);
        startEffect->DoShow();
    }
    gameObject()->SetActive(false);
}

}  // namespace game
