#include "game/balls/auto_player.h"

#include <cmath>

#include "engine/physics/physics_2d.h"
#include "engine/platform/random.h"
#include "engine/scene/game_object.h"
#include "engine/scene/static_reset.h"
#include "engine/time/time.h"
#include "game/balls/ball_launcher.h"
#include "game/balls/ball_layers.h"
#include "game/balls/ball_return.h"
#include "game/core/game_core_manager.h"

namespace game {

using eng::Vec2;
using eng::Vec3;

namespace {
// Shots flatter than this (degrees above the horizon) can bounce flat for ever.
constexpr float kMinElevation = 12.f;

bool IsWall(const eng::RaycastHit2D& hit) {
    if (!hit.gameObject) return true;
    const std::string& n = hit.gameObject->name();
    return n.find("Wall") != std::string::npos;
}
}  // namespace

ENG_STATIC_RESET({ AutoPlayer::instance = nullptr; });

void AutoPlayer::Awake() {
    instance = this;
    if (!launcher) launcher = GetComponent<BallLauncher>();
}

void AutoPlayer::Start() {
    if (!launcher) launcher = BallLauncher::instance;
    auto turnDone = [this] {
        ++turnsPlayed;
        turnTime_ = 0;
    };
    returnSub_ = BallReturn::OnAllBallReturn.Subscribe(turnDone);
    skipSub_ = BallLauncher::OnSkipTurn.Subscribe(turnDone);
    overSub_ = GameCoreManager::ActionOnGameOver.Subscribe([this] {
        ++gamesLost;
        if (!restartOnGameOver) {
            gameEnded = true;
            return;
        }
        Invoke("Restart", 1.f, [] {
            if (GameCoreManager::instance &&
                GameCoreManager::GAMESTATE() == GameState::GAMEOVER)
                GameCoreManager::instance->RestartEvent();
        });
    });
}

void AutoPlayer::OnDestroy() {
    BallReturn::OnAllBallReturn.Unsubscribe(returnSub_);
    BallLauncher::OnSkipTurn.Unsubscribe(skipSub_);
    GameCoreManager::ActionOnGameOver.Unsubscribe(overSub_);
    if (instance == this) instance = nullptr;
}

// A shot is worth more when it meets a brick, and more still the lower that brick stands;
// a wall bounce is followed once.
float AutoPlayer::Score(Vec2 origin, Vec2 dir) const {
    float score = 0;
    float weight = 1.f;
    for (int bounce = 0; bounce < 2; ++bounce) {
        eng::RaycastHit2D hit =
            eng::Physics2D::Raycast(origin, dir, eng::Physics2D::kInfinity, kAimLayerMask);
        if (!hit) break;
        if (!IsWall(hit)) {
            float height = hit.point.y - launcher->transform()->position().y;
            score += weight * (10.f + 20.f / (1.f + std::max(height, 0.f)));
            break;
        }
        dir = Vec2::Reflect(dir, hit.normal);
        origin = hit.point + hit.normal * 0.01f;
        weight = 0.5f;
    }
    return score;
}

Vec2 AutoPlayer::ChooseDirection() const {
    Vec2 origin = launcher->transform()->position().xy();
    float best = -1;
    Vec2 bestDir{0, 1};
    int n = std::max(candidates, 2);
    for (int i = 0; i < n; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(n - 1);
        float deg = kMinElevation + t * (180.f - 2 * kMinElevation);
        deg += eng::Random::Range(-1.5f, 1.5f);
        Vec2 dir{std::cos(deg * eng::kDeg2Rad), std::sin(deg * eng::kDeg2Rad)};
        // Ties go to a random candidate, so equal fields still see varied shots.
        float s = Score(origin, dir) + eng::Random::Range(0.f, 0.5f);
        if (s > best) {
            best = s;
            bestDir = dir;
        }
    }
    return bestDir;
}

void AutoPlayer::Update() {
    if (!launcher || finished()) return;
    if (GameCoreManager::GAMESTATE() != GameState::PLAY) {
        phase_ = Phase::Waiting;
        return;
    }
    if (!launcher->ableToLaunch) {
        phase_ = Phase::Waiting;
        wait_ = 0;
        turnTime_ += eng::Time::deltaTime();
        if (turnTime_ > skipAfter) {
            turnTime_ = 0;
            launcher->Skip();
        }
        return;
    }
    switch (phase_) {
        case Phase::Waiting: {
            wait_ += eng::Time::deltaTime();
            if (wait_ < thinkTime) return;
            wait_ = 0;
            Vec3 p = launcher->transform()->position();
            Vec2 dir = ChooseDirection();
            aim_ = {p.x + dir.x * 3.f, p.y + dir.y * 3.f, p.z};
            launcher->worldPosition = aim_;
            launcher->StartDrag();
            phase_ = Phase::Pressed;
            break;
        }
        case Phase::Pressed:
            launcher->worldPosition = aim_;
            launcher->OnDrag();
            phase_ = Phase::Dragged;
            break;
        case Phase::Dragged:
            launcher->worldPosition = aim_;
            launcher->EndDrag();
            ++shotsFired;
            turnTime_ = 0;
            phase_ = Phase::Waiting;
            break;
    }
}

}  // namespace game
