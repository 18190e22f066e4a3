/*
 * Turns contacts with the floor into the count that ends a turn. A colliding Ball goes to
 * OnBallReturn, which switches it off, leaves a marker and raises the static totalBallReturn; when
 * that equals the launcher's BallCount, EndOfTurn zeroes it and invokes OnAllBallReturn. Tokens
 * arrive as triggers and change only the number shown. The first ball back stores its x in Prefs
 * under RootPos, where the later balls of the turn read it. Hooks subscribed in Start zero the
 * count on a skip or a new game and clear the markers on a launch or a new game.
 */
#include "game/balls/ball_return.h"

#include "engine/physics/collider_2d.h"
#include "engine/physics/collision_2d.h"
#include "engine/platform/log.h"
#include "engine/pool/pool.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/static_reset.h"
#include "engine/store/prefs.h"
#include "engine/time/time.h"
#include "engine/tween/tweens.h"
#include "game/balls/ball.h"
#include "game/balls/ball_launcher.h"
#include "game/balls/effect_manager.h"
#include "game/balls/fake_ball.h"
#include "game/balls/return_ball.h"
#include "game/core/game_core_manager.h"
#include "game/core/game_statistic.h"
#include "game/core/hash_const.h"
#include "game/levels/level_manager.h"

namespace game {

using eng::Prefs;
using eng::Vec3;

namespace {
// Markers fly to the launch point at this speed (world units per second).
constexpr float kMarkerSpeed = 5.f;

// True in a level game whose last brick has already broken.
bool LevelCleared() { return LevelManager::levelClear(); }
}  // namespace

ENG_STATIC_RESET({
    BallReturn::instance = nullptr;
    BallReturn::totalBallReturn = 0;
    BallReturn::OnAllBallReturn.Clear();
});

void BallReturn::Awake() { instance = this; }

void BallReturn::Start() {
    // Keeps each hook with its id, because the handlers capture this and OnDestroy has to remove
    // them.
    auto sub = [this](eng::Hook<>& hook, std::function<void()> fn) {
        subscriptions_.emplace_back(&hook, hook.Subscribe(std::move(fn)));
    };
    // Dropping the partial count on a skip makes the next turn's first ball number 1 again.
    sub(BallLauncher::OnSkipTurn, [] { totalBallReturn = 0; });
    sub(BallLauncher::OnLaunchBall, [this] { ClearReturnBall(); });
    auto init = [this] {
        totalBallReturn = 0;
        ClearReturnBall();
    };
    sub(GameCoreManager::ActionOnInitClassicMode, init);
    sub(GameCoreManager::ActionOnInitLevelMode, init);
    sub(GameCoreManager::ActionOnInit100BallMode, init);
}

void BallReturn::OnDestroy() {
    for (auto& [hook, id] : subscriptions_) hook->Unsubscribe(id);
    // The destructor runs this method again; the emptied list leaves nothing to unsubscribe twice.
    subscriptions_.clear();
    if (instance == this) instance = nullptr;
}

void BallReturn::ClearReturnBall() {
    for (auto& m : allReturnsBall) {
        ReturnBall* marker = m.Get();
        // A marker that finished its flight was destroyed by its arrival callback, so its
        // reference may be empty.
        if (!marker) continue;
        // A marker still flying home stops here: the pool hands this object out again, and
        // the old flight must not move it or destroy it on arrival.
        eng::Tweens::Kill(eng::ObjectRef(marker->gameObject()));
        eng::Pool::Recycle(marker->gameObject());
    }
    allReturnsBall.clear();
}

void BallReturn::OnCollisionEnter2D(const eng::Collision2D& collision) {
    if (!collision.gameObject) return;
    if (Ball* ball = collision.gameObject->GetComponent<Ball>()) OnBallReturn(ball);
}

void BallReturn::OnTriggerEnter2D(eng::Collider2D* other) {
    if (!other || !other->gameObject()) return;
    if (FakeBall* token = other->gameObject()->GetComponent<FakeBall>()) OnTokenReturn(token);
}

void BallReturn::OnBallReturn(Ball* ball) {
    BallLauncher* l = ballLauncher;
    // An inactive ball has already been counted, so a second contact must not count it again.
    if (!l || !ball || !ball->gameObject()->activeSelf()) return;
    float ly = l->transform()->position().y;
    // For the first ball this is still the old launch x; it is replaced below once the marker
    // exists.
    float root = Prefs::GetFloat(HashConst::RootPos);
    Vec3 bp = ball->transform()->position();

    ball->gameObject()->SetActive(false);
    l->ballTextValue += 1;
    if (l->launchAllBall && l->ballCountTxt)
        l->ballCountTxt->text = "x" + std::to_string(l->ballTextValue);
    BallLauncher::ShowRenderer(l->ballLauncherSpr, true);
    totalBallReturn += 1;

    // Example with three balls landing at x = 1, 2 and -1: the first stores root 1, the second
    // marker flies from 2 to 1, and the third brings the count to 3 and ends the turn.
    bool first = totalBallReturn == 1;
    eng::GameObject* go =
        eng::Pool::Spawn(fakeBall, first ? Vec3{root, ly, bp.z} : bp, nullptr);
    ReturnBall* marker = go ? go->GetComponent<ReturnBall>() : nullptr;
    if (go) go->transform()->SetLocalScale(ball->transform()->localScale());
    if (marker) allReturnsBall.emplace_back(marker);

    // Compared before EndOfTurn runs, since that zeroes the count.
    bool allBack = totalBallReturn == l->BallCount();
    if (first) {
        root = bp.x;
        Prefs::SetFloat(HashConst::RootPos, root);
        if (go) go->transform()->SetPosition({root, ly, bp.z});
        if (marker && marker->sprite) marker->sprite->sortingOrder = 10;
        fistBall = marker;
        // A game of one ball: the first ball back is also the last.
        if (allBack) EndOfTurn();
    } else {
        if (marker) {
            if (marker->sprite) marker->sprite->sortingOrder = 1;
            Vec3 target{root, ly, bp.z};
            // The callback holds a reference instead of a raw pointer, because the marker may be
            // gone by the time the flight ends.
            eng::ObjectRef obj(go);
            // Dividing distance by speed keeps the pace equal for all markers: one unit away takes
            // 0.2 seconds, five units take one second.
            marker->MoveToTarget(target, Vec3::Distance(bp, target) / kMarkerSpeed, [obj] {
                if (eng::GameObject* m = obj.Get()) m->scene()->Destroy(m);
            });
        }
        if (allBack) EndOfTurn();
    }

    // Once launchAllBall is set, the launcher moves to the stored x and its own resting ball takes
    // the place of the first marker.
    if (l->launchAllBall) {
        l->transform()->SetPosition({Prefs::GetFloat(HashConst::RootPos), ly, bp.z});
        if (ReturnBall* f = fistBall.Get()) f->gameObject()->scene()->Destroy(f->gameObject());
    }
}

// The count and the time scale are reset before the hook runs, so its listeners already see a
// finished turn. Modes 0 and 1 allow the next shot; mode 2 goes to GAMEOVER instead.
void BallReturn::EndOfTurn() {
    BallLauncher* l = ballLauncher;
    totalBallReturn = 0;
    eng::Time::SetTimeScale(1);
    int mode = GameCoreManager::playeMode;
    if (mode == 0 || mode == 1) {
        l->ableToLaunch = true;
        if (mode == 1 && LevelCleared()) {
            eng::Log::Line("Show Bill Blast");
            auto gameOver = [] { GameCoreManager::SetGAMESTATE(GameState::GAMEOVER); };
            if (EffectManager::instance)
                EffectManager::instance->PlayParticle(EffectManager::instance->dollarBillBlastPar,
                                                      2.f, gameOver);
        }
    } else if (mode == 2) {
        GameStatistic::SetReward100(false);
        // Unscaled, so the wait is one real second whatever the time scale becomes.
        eng::Tweens::DelayedCall(
            1.f, [] { GameCoreManager::SetGAMESTATE(GameState::GAMEOVER); }, /*unscaled=*/true);
    }
    OnAllBallReturn.Invoke();
}

// Adds no ball to the launcher's set, only to its displayed number: with 12 shown and valueAdd 1,
// the text becomes x13 and the label reads +1.
void BallReturn::OnTokenReturn(FakeBall* token) {
    if (!token || token->counted) return;
    token->counted = true;
    BallLauncher* l = ballLauncher;
    if (l) {
        l->ballTextValue += token->valueAdd;
        if (l->ballCountTxt) l->ballCountTxt->text = "x" + std::to_string(l->ballTextValue);
    }
    if (eng::GameObject* label =
            eng::Pool::Spawn(ballAddObj, token->transform()->position(), nullptr)) {
        if (auto* text = label->GetComponentInChildren<eng::TextRenderer>())
            text->text = "+" + std::to_string(token->valueAdd);
    }
    token->gameObject()->scene()->Destroy(token->gameObject());
}

}  // namespace game
