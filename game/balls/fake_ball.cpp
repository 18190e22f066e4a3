/*
 * Redraws the token in the current skin whenever OnSelectBall fires.
 */
#include "game/balls/fake_ball.h"

#include "engine/render/sprite_renderer.h"
#include "game/balls/ball_launcher.h"
#include "game/core/game_statistic.h"

namespace game {

// A token switched on again must be countable again, as OnTokenReturn ignores counted ones.
void FakeBall::OnEnable() { counted = false; }

void FakeBall::Start() {
    selectSub_ = GameStatistic::OnSelectBall.Subscribe([this] {
        if (spriteRenderer) spriteRenderer->sprite = SkinOf(ball, GameStatistic::CurrentBall());
    });
    GameStatistic::SetCurrentBall(GameStatistic::CurrentBall());
}

void FakeBall::OnDestroy() {
    if (selectSub_) GameStatistic::OnSelectBall.Unsubscribe(selectSub_);
    // Zero makes the destructor's second call harmless.
    selectSub_ = 0;
}

}  // namespace game
