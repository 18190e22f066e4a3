#include "game/balls/ball_launcher.h"

#include <algorithm>
#include <cmath>

#include "engine/input/input.h"
#include "engine/platform/log.h"
#include "engine/platform/random.h"
#include "engine/physics/physics_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/pool/pool.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/static_reset.h"
#include "engine/store/prefs.h"
#include "engine/time/time.h"
#include "engine/tween/tweens.h"
#include "game/balls/ball.h"
#include "game/balls/ball_layers.h"
#include "game/balls/ball_return.h"
#include "game/balls/fake_ball.h"
#include "game/board/block_spawner.h"
#include "game/board/game_over_detector.h"
#include "game/board/item.h"
#include "game/core/game_core_manager.h"
#include "game/core/game_statistic.h"
#include "game/core/hash_const.h"
#include "game/ui/ui_manager.h"
#include "game/levels/level_manager.h"

namespace game {

using eng::Prefs;
using eng::Vec2;
using eng::Vec3;

namespace {
// The aiming lines are tiled sprites: their length in sprite units per world unit.
constexpr float kDotsPerUnit = 6.5f;
// Length of the reflected line, in sprite units.
constexpr float kSubLineLength = 10.f;
// An aim shorter than this (world units) has no direction: a press released on the launcher.
constexpr float kMinAim = 1e-3f;
// Seconds of one turn before the speed-up signal.
constexpr float kSpeedUpAfter = 10.f;
// Skip: recalled balls fly home at this speed (world units per second).
constexpr float kRecallSpeed = 15.f;

}  // namespace

ENG_STATIC_RESET({
    BallLauncher::instance = nullptr;
    BallLauncher::speedUp = true;
    BallLauncher::collectedBallCount = 0;
    BallLauncher::ballLevelMode = 0;
    BallLauncher::OnPreLaunch.Clear();
    BallLauncher::OnLaunchBall.Clear();
    BallLauncher::OnSkipTurn.Clear();
    BallLauncher::OnSpeedUp.Clear();
    BallLauncher::OnAdd100Ball.Clear();
    BallLauncher::OnAdd10Ball.Clear();
});

eng::Sprite SkinOf(const std::vector<eng::Sprite>& sprites, int index) {
    if (sprites.empty()) return eng::Sprite::Make(eng::SpriteShape::Circle);
    index = std::clamp(index, 0, static_cast<int>(sprites.size()) - 1);
    return sprites[static_cast<std::size_t>(index)];
}

eng::Sprite BallLauncher::SkinSprite() const { return SkinOf(sprites, GameStatistic::CurrentBall()); }

void BallLauncher::Awake() { instance = this; }

void BallLauncher::Start() {
    auto sub = [this](eng::Hook<>& hook, std::function<void()> fn) {
        subscriptions_.emplace_back(&hook, hook.Subscribe(std::move(fn)));
    };
    sub(GameStatistic::OnBallChange, [this] { SetBallCountTxt(); });
    sub(GameStatistic::OnSelectBall, [this] { OnSelectBall(); });
    sub(BallReturn::OnAllBallReturn, [this] { OnAllBallReturn(); });
    sub(OnSkipTurn, [this] { OnAllBallReturn(); });
    sub(OnAdd100Ball, [this] { Creat100Ball(); });
    sub(OnLaunchBall, [this] {
        speedUp = false;
        speedUpTimer = 0;
    });
    add10Sub_ = OnAdd10Ball.Subscribe([this](Vec3 p) { Creat10Ball(p); });
    sub(LevelManager::ActionOnLevelComplete, [this] { Skip(); });
    sub(GameCoreManager::ActionOnIdle, [this] { RecycleBall(); });
    auto init = [this] {
        RecycleBall();
        Init(GameCoreManager::playeMode);
    };
    sub(GameCoreManager::ActionOnInitClassicMode, init);
    sub(GameCoreManager::ActionOnInitLevelMode, init);
    sub(GameCoreManager::ActionOnInit100BallMode, init);
    sub(GameCoreManager::ActionOnPrePlay, [this] {
        ShowRenderer(subDottedLine, false);
        ShowRenderer(dottedLine, false);
        ShowRenderer(subLauncher, false);
        ShowRenderer(ballLauncherSpr, false);
    });
    sub(GameCoreManager::ActionOnPlay, [this] {
        ShowRenderer(dottedLine, false);
        ShowRenderer(subDottedLine, false);
        ShowRenderer(subLauncher, true);
        ShowRenderer(ballLauncherSpr, true);
    });
    GameStatistic::SetCurrentBall(GameStatistic::CurrentBall());
    ShowRenderer(arrowLauncher, false);
}

void BallLauncher::OnDestroy() {
    for (auto& [hook, id] : subscriptions_) hook->Unsubscribe(id);
    subscriptions_.clear();
    if (add10Sub_) OnAdd10Ball.Unsubscribe(add10Sub_);
    add10Sub_ = 0;
    if (instance == this) instance = nullptr;
}

void BallLauncher::ShowRenderer(eng::SpriteRenderer* r, bool show) {
    if (r && r->gameObject()) r->gameObject()->SetActive(show);
}

void BallLauncher::OnSelectBall() {
    eng::Sprite skin = SkinSprite();
    if (ballLauncherSpr) ballLauncherSpr->sprite = skin;
    if (subLauncher) subLauncher->sprite = skin;
}

void BallLauncher::Init(int modePlay) {
    ballName = 1;
    if (Prefs::GetInt(HashConst::BallCalssicMode) == 0) Prefs::SetInt(HashConst::BallCalssicMode, 1);
    if (Prefs::GetInt(HashConst::Ball100Mode) == 0) Prefs::SetInt(HashConst::Ball100Mode, 100);
    if (ballLaucherParitcle) ballLaucherParitcle->Play();
    int count = modePlay == 0   ? 1
                : modePlay == 1 ? ballLevelMode
                                : Prefs::GetInt(HashConst::Ball100Mode);
    for (int i = 0; i < count; ++i) SpawnBall(false);
    ableToLaunch = true;
    launchAllBall = false;
}

void BallLauncher::SpawnBall(bool bonusBall) {
    eng::Transform* parent =
        GameCoreManager::instance ? GameCoreManager::instance->transform() : nullptr;
    eng::GameObject* go = eng::Pool::Spawn(ballTemplate, transform()->position(), parent);
    if (!go) return;
    go->transform()->SetLocalScale(0.2f);
    go->SetName("Ball: " + std::to_string(ballName));
    go->SetActive(false);
    Ball* ball = go->GetComponent<Ball>();
    if (!ball) {
        eng::Log::Warn("ball template builds no Ball");
        return;
    }
    balls.emplace_back(ball);
    if (bonusBall) AddedBall.emplace_back(ball);
    ballName += 1;
}

void BallLauncher::RecycleBall() {
    // Nothing of the game being left may reach into the next one: the launch sequence would
    // go on counting in the new ball set, a skip's recall would switch off the new balls and
    // its end of turn would step the new board.
    if (launchRoutine_) StopCoroutine(launchRoutine_);
    launchRoutine_ = 0;
    CancelInvoke("SkipTurn");
    for (auto& b : balls) {
        Ball* ball = b.Get();
        if (!ball) continue;
        eng::Tweens::Kill(eng::ObjectRef(ball->gameObject()));
        eng::Pool::Recycle(ball->gameObject());
    }
    balls.clear();
    // The set is empty, so no bonus ball of an unfinished turn is left to take out later
    // (the pool hands the same objects to the next game).
    AddedBall.clear();
    addball = false;
}

void BallLauncher::SetBallCountTxt() {
    if (!ballCountTxt) return;
    int n;
    switch (GameCoreManager::playeMode) {
        case 0: n = Prefs::GetInt(HashConst::BallCalssicMode); break;
        case 1:
            n = Prefs::GetInt(HashConst::Key(HashConst::BallLevelMode, GameStatistic::CurrentLevel()));
            break;
        default: n = Prefs::GetInt(HashConst::Ball100Mode); break;
    }
    ballCountTxt->text = "x" + std::to_string(n);
}

void BallLauncher::Update() {
    if (ableToLaunch && ballCountTxt) ballCountTxt->text = "x" + std::to_string(balls.size());
    bool playing = GameCoreManager::GAMESTATE() == GameState::PLAY;
    if (playing && !speedUp) {
        speedUpTimer += eng::Time::deltaTime();
        if (speedUpTimer > kSpeedUpAfter) {
            speedUpTimer = 0;
            speedUp = true;
            OnSpeedUp.Invoke();
        }
    }
    if (!playing || !ableToLaunch || Recalling()) return;
    eng::Camera* cam = eng::Camera::main();
    if (!cam) return;
    Vec3 screen = eng::Input::mousePosition();
    screen.z = 10.f;
    worldPosition = cam->ScreenToWorldPoint(screen);
    if (eng::Input::GetMouseButtonDown(0))
        StartDrag();
    else if (eng::Input::GetMouseButton(0))
        OnDrag();
    else if (eng::Input::GetMouseButtonUp(0))
        EndDrag();
}

void BallLauncher::StartDrag() {
    dragStarted = true;
    ballTextValue = 0;
    // A press released without any drag step is judged where it was made, not where the
    // previous shot was released.
    endDragPosition = worldPosition;
    for (eng::SpriteRenderer* line : {dottedLine, subDottedLine}) {
        if (!line) continue;
        line->size = {dotSize, dotSize};
        ShowRenderer(line, true);
    }
    OnPreLaunch.Invoke();
}

void BallLauncher::OnDrag() {
    if (!dragStarted) return;
    GameState last = GameCoreManager::LASTSTATE();
    if (last == GameState::INIT_CLASSIC || last == GameState::INIT_100BALLS ||
        last == GameState::INIT_LEVEL || last == GameState::PAUSE)
        UIManager::isBtnClicking = false;
    Aim(worldPosition);
}

void BallLauncher::Aim(Vec3 aim) {
    endDragPosition = aim;
    Vec3 p = transform()->position();
    if (UIManager::isBtnClicking) return;
    Vec2 d = aim.xy() - p.xy();
    if (aim.y < p.y || d.SqrLength() < kMinAim * kMinAim) {
        // A release here fires nothing: the aim goes at once, so the player sees the cancel.
        HideAim();
        return;
    }
    ShowRenderer(arrowLauncher, true);
    hit = eng::Physics2D::Raycast(p.xy(), d, eng::Physics2D::kInfinity, kAimLayerMask);
    ShowRenderer(dottedLine, true);
    // Nothing on the aim layer ahead (an open field): a line of fixed length, no reflection.
    Vec2 hitPoint = hit ? hit.point : p.xy() + d.Normalized() * (kSubLineLength * 1.5f);
    if (subDottedLine) {
        subDottedLine->transform()->SetPosition({hitPoint.x, hitPoint.y, p.z});
        ShowRenderer(subDottedLine, static_cast<bool>(hit));
    }
    if (subLauncher) {
        subLauncher->transform()->SetPosition({hitPoint.x, hitPoint.y, p.z});
        ShowRenderer(subLauncher, static_cast<bool>(hit));
    }
    if (hit && subDottedLine) {
        // The short line shows where the ball goes next: the aim reflected about the normal
        // of whatever the ray met, a wall or a brick alike (up is 0, to the right negative).
        Vec2 r = Vec2::Reflect(d, hit.normal);
        subDottedLine->transform()->SetEulerZ(std::atan2(-r.x, r.y) * eng::kRad2Deg);
    }
    if (subDottedLine) subDottedLine->size = {dotSize, kSubLineLength};
    float a = Vec2::Angle(Vec2::Right(), p.xy() - aim.xy());
    if (dottedLine) dottedLine->transform()->SetEulerZ(90.f - a);
    if (arrowLauncher) arrowLauncher->transform()->SetEulerZ(90.f - a);
    if (dottedLine) {
        float dist = Vec2::Distance(p.xy(), hitPoint);
        dottedLine->size = {dotSize, std::trunc(dist * kDotsPerUnit) + 1.f};
    }
}

void BallLauncher::HideAim() {
    ShowRenderer(arrowLauncher, false);
    ShowRenderer(dottedLine, false);
    ShowRenderer(subDottedLine, false);
    ShowRenderer(subLauncher, false);
}

bool BallLauncher::GameOverPending() const {
    BlockSpawner* board = blockSpawner ? blockSpawner : BlockSpawner::instance;
    if (!board || !board->gameOverDetector) return false;
    auto* line = board->gameOverDetector->gameObject()->GetComponent<GameOverDetector>();
    return line && line->isGameOver;
}

void BallLauncher::EndDrag() {
    ShowRenderer(arrowLauncher, false);
    if (dragStarted) {
        dragStarted = false;
        // Once a brick has reached the game-over line the game is lost: the last moments
        // before the end fire nothing, so no turn can step the rows past the floor.
        // The release fires along its own point: at or above the launcher and off the
        // launcher itself (a release with no length to its aim has no direction to fire in).
        const Vec3 p = transform()->position();
        const bool aimed = endDragPosition.y >= p.y && worldPosition.y >= p.y &&
                           (worldPosition.xy() - p.xy()).SqrLength() >= kMinAim * kMinAim;
        if (aimed && !GameOverPending()) {
            Release(worldPosition);
        } else {
            HideAim();  // no shot: the whole aim goes, the ghost ball at the last hit point too
        }
    }
    if (blockSpawner) blockSpawner->GameOverWarning(false);
}

void BallLauncher::Release(Vec3 worldPos) {
    if (UIManager::isBtnClicking) {
        UIManager::isBtnClicking = false;
        return;
    }
    for (eng::SpriteRenderer* line : {dottedLine, subDottedLine}) {
        if (!line) continue;
        line->size = {dotSize, dotSize};
        ShowRenderer(line, false);
    }
    ShowRenderer(subLauncher, false);
    collectedBallCount = 0;
    launchAllBall = false;
    ableToLaunch = false;
    endDragPosition = worldPos;
    OnLaunchBall.Invoke();
    launchRoutine_ = StartCoroutine(LaunchBalls());
}

eng::Routine BallLauncher::LaunchBalls() {
    Vec3 direction = transform()->position() - endDragPosition;
    direction.z = 0;
    breakBall = false;
    for (std::size_t i = 0;; ++i) {
        if (i >= balls.size()) co_return;
        if (breakBall) {
            breakBall = false;
            co_return;
        }
        if (Ball* ball = balls[i].Get()) {
            Vec3 velocity = -direction.Normalized() * GameStatistic::StartVelocity();
            ball->Lauch(transform()->position(), velocity);
            if (ballCountTxt) ballCountTxt->text = "x" + std::to_string(balls.size() - i);
        }
        co_await eng::WaitForSeconds(delayLauchBalls);
        if (balls.size() == i + 1) {
            ShowRenderer(ballLauncherSpr, false);
            launchAllBall = true;
            if (ballCountTxt) ballCountTxt->text = "";
        }
    }
}

void BallLauncher::OnAllBallReturn() {
    speedUpTimer = 0;
    GameStatistic::PlayState(true);
    ShowRenderer(ballLauncherSpr, true);
    for (int i = 0; i < collectedBallCount; ++i) SpawnBall(false);
    if (addball) {
        addball = false;
        for (auto& added : AddedBall) {
            Ball* a = added.Get();
            std::erase_if(balls, [&](const eng::Ref<Ball>& b) { return b.Get() == a; });
            if (a) eng::Pool::Recycle(a->gameObject());
        }
        // Bonus balls that no longer exist leave empty handles behind.
        std::erase_if(balls, [](const eng::Ref<Ball>& b) { return !b; });
        AddedBall.clear();
    }
}

void BallLauncher::Creat100Ball() {
    addball = true;
    for (int i = 0; i < 100; ++i) SpawnBall(true);
}

void BallLauncher::Creat10Ball(Vec3 posAdd) {
    addball = true;
    for (int i = 0; i < 10; ++i) SpawnBall(true);
    for (auto& added : AddedBall) {
        Ball* ball = added.Get();
        if (!ball) continue;
        ball->transform()->SetPosition(posAdd);
        ball->gameObject()->SetActive(true);
        Vec3 v = transform()->position() - ball->transform()->position();
        int r = eng::Random::Range(-5, 5);
        Vec3 d{v.x * r, v.y, 0};
        ball->Lauch(posAdd, -d.Normalized() * GameStatistic::StartVelocity());
        ball->gameObject()->SetName("Ball Addddddd");
    }
}

void BallLauncher::SpawnFakeBall(Item* itBall, Vec3 point) {
    eng::GameObject* go = eng::Pool::Spawn(fakeBallTemplate, point, nullptr);
    if (!go) return;
    go->transform()->SetLocalScale(0.2f);
    FakeBall* token = go->GetComponent<FakeBall>();
    if (!token) {
        eng::Log::Warn("token template builds no FakeBall");
        return;
    }
    token->valueAdd = 1;
    if (GameCoreManager::playeMode == 0 && itBall)
        token->valueAdd = Prefs::GetInt(HashConst::Key(HashConst::BallItem, itBall->id));
    std::erase_if(fakeBalls, [](const eng::Ref<FakeBall>& f) { return !f; });
    fakeBalls.emplace_back(token);
}

void BallLauncher::Skip() {
    if (ableToLaunch) return;
    launchAllBall = false;
    ableToLaunch = true;
    breakBall = true;
    SetBallCountTxt();
    Vec3 target = transform()->position();
    float first = -1;
    for (auto& b : balls) {
        Ball* ball = b.Get();
        if (!ball) continue;
        if (ball->rb) {
            ball->rb->SetVelocity({0, 0});
            ball->rb->SetKinematic(true);
        }
        float dist = Vec3::Distance(ball->transform()->position(), target);
        if (first < 0 && dist != 0) first = dist / kRecallSpeed;
        eng::Ref<Ball> ref(ball);
        eng::Tweens::Move(ball->transform(), target, dist / kRecallSpeed)
            .SetEase(eng::Ease::Linear)
            .OnComplete([ref, target] {
                Ball* done = ref.Get();
                if (!done) return;
                done->transform()->SetPosition(target);
                if (BallReturn::instance) BallReturn::instance->ClearReturnBall();
                done->gameObject()->SetActive(false);
            });
    }
    Invoke("SkipTurn", std::max(first, 0.f) * 1.5f, [] { OnSkipTurn.Invoke(); });
}

}  // namespace game
