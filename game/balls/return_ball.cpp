/*
 * Keeps the marker in the current skin through OnSelectBall and tweens it to a given point.
 */
#include "game/balls/return_ball.h"

#include "engine/render/sprite_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/tween/tweens.h"
#include "game/balls/ball_launcher.h"
#include "game/core/game_statistic.h"

namespace game {

// Undoes the 0.225 a flight may have left on a pooled marker; BallReturn then applies the ball's
// own scale.
void ReturnBall::OnEnable() { transform()->SetLocalScale(0.2f); }

void ReturnBall::Start() {
    selectSub_ = GameStatistic::OnSelectBall.Subscribe([this] {
        if (sprite) sprite->sprite = SkinOf(ball, GameStatistic::CurrentBall());
    });
    GameStatistic::SetCurrentBall(GameStatistic::CurrentBall());
}

void ReturnBall::OnDestroy() {
    if (selectSub_) GameStatistic::OnSelectBall.Unsubscribe(selectSub_);
    selectSub_ = 0;
}

// Both tweens share one duration, so growth and flight end together; only the move reports
// completion.
void ReturnBall::MoveToTarget(eng::Vec3 target, float duration, std::function<void()> ActionOnDone) {
    eng::Tweens::Scale(transform(), 0.225f, duration);
    if (sprite) sprite->color = color;
    eng::Tweens::Move(transform(), target, duration).OnComplete([done = std::move(ActionOnDone)] {
        if (done) done();
    });
}

}  // namespace game
