#include "game/balls/auto_player.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/circle_collider_2d.h"
#include "engine/physics/physics_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/camera.h"
#include "engine/platform/random.h"
#include "engine/scene/game_object.h"
#include "engine/scene/static_reset.h"
#include "engine/scene/transform.h"
#include "engine/time/time.h"
#include "game/balls/ball.h"
#include "game/balls/ball_launcher.h"
#include "game/balls/ball_layers.h"
#include "game/balls/ball_return.h"
#include "game/board/block.h"
#include "game/board/block_spawner.h"
#include "game/board/boss.h"
#include "game/board/item_ball.h"
#include "game/board/item_ban_toa.h"
#include "game/board/item_cannon.h"
#include "game/board/item_laze.h"
#include "game/board/item_thunder.h"
#include "game/core/game_core_manager.h"

namespace game {

using eng::Vec2;
using eng::Vec3;

namespace {

// Board items that strike bricks when a ball passes through them.
bool StrikesBricks(const game::Item* it) {
    using namespace game;
    return dynamic_cast<const ItemLaze*>(it) || dynamic_cast<const ItemThunder*>(it) ||
           dynamic_cast<const ItemCannon*>(it) || dynamic_cast<const ItemBanToa*>(it);
}
// Shots flatter than this (degrees above the horizon) can bounce flat for ever.
constexpr float kMinElevation = 10.f;
// A ball of the template at the launcher's scale, when no ball can be measured.
constexpr float kDefaultBallRadius = 0.1f;
// A traced path stops after this much travel.
constexpr float kMaxPathLength = 80.f;

bool IsWall(const eng::GameObject* go) {
    return !go || go->name().find("Wall") != std::string::npos;
}

// World radius of an object's circle collider (0 when it has none).
float CircleRadius(eng::GameObject* go) {
    auto* c = go ? go->GetComponent<eng::CircleCollider2D>() : nullptr;
    if (!c) return 0;
    Vec3 s = go->transform()->lossyScale();
    return c->radius * std::max(std::fabs(s.x), std::fabs(s.y));
}

// Closest approach of point p to the segment a-b.
float SegmentDistance(Vec2 a, Vec2 b, Vec2 p) {
    Vec2 ab = b - a;
    float len2 = ab.SqrLength();
    float t = len2 > 0 ? std::clamp(Vec2::Dot(p - a, ab) / len2, 0.f, 1.f) : 0.f;
    return Vec2::Distance(a + ab * t, p);
}

// Where a ball of radius r moving from pos along dir first touches a shape on the aim layer:
// the centre ray and two rays along the ball's sides, each turned into the centre's travel to
// the plane of the face it met. Empty when nothing lies ahead.
struct Contact {
    bool found = false;
    float travel = 0;
    Vec2 normal{};
    eng::GameObject* object = nullptr;
};

Contact CastBall(Vec2 pos, Vec2 dir, float r) {
    Contact best;
    const Vec2 side{-dir.y, dir.x};
    for (float o : {0.f, r, -r}) {
        Vec2 from = pos + side * o;
        eng::RaycastHit2D hit =
            eng::Physics2D::Raycast(from, dir, eng::Physics2D::kInfinity, kAimLayerMask);
        if (!hit) continue;
        float approach = -Vec2::Dot(dir, hit.normal);  // > 0 when moving into the face
        float travel = hit.distance;
        if (approach > 0.05f) {
            float gap = Vec2::Dot(pos - hit.point, hit.normal);  // centre's height over the face
            travel = std::clamp((gap - r) / approach, 0.f, hit.distance);
        }
        if (!best.found || travel < best.travel) {
            best.found = true;
            best.travel = travel;
            best.normal = hit.normal;
            best.object = hit.gameObject;
        }
    }
    return best;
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
        longestTurn = std::max(longestTurn, turnTime_);
        turnTime_ = 0;
        seenOutside_.clear();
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

AutoPlayer::Field AutoPlayer::ReadField() const {
    Field f;
    Vec3 p = launcher->transform()->position();
    f.floorY = p.y;
    f.balls = std::max(launcher->BallCount(), 1);
    f.ballRadius = kDefaultBallRadius;
    for (auto& b : launcher->balls) {
        if (Ball* ball = b.Get()) {
            if (float r = CircleRadius(ball->gameObject()); r > 0) f.ballRadius = r;
            break;
        }
    }
    f.topRowY = p.y + 7.f;
    f.dangerY = p.y;
    if (BlockSpawner* board = BlockSpawner::instance) {
        f.topRowY = board->GetPosition(0).y;
        f.cell = board->BlockScale() + board->Gap();
        if (board->gameOverDetector) f.dangerY = board->gameOverDetector->position().y;
        // A pooled piece used again is listed once per placement: take each object once.
        std::vector<const Item*> seen;
        for (auto& ref : board->itemSpawned) {
            Item* it = ref.Get();
            if (!it || !it->gameObject()->activeInHierarchy()) continue;
            const bool extraBall = dynamic_cast<ItemBall*>(it) != nullptr;
            if (!extraBall && !StrikesBricks(it)) continue;
            if (std::find(seen.begin(), seen.end(), it) != seen.end()) continue;
            seen.push_back(it);
            float reach = std::max(CircleRadius(it->gameObject()), it->transform()->localScale().x * 0.3f) +
                          f.ballRadius;
            // Aim for the middle of the trigger, not its rim.
            f.items.push_back({it->transform()->position().xy(), reach * 0.8f, extraBall});
        }
        // Level mode: once few bricks are left, each is aimed at straight as well.
        if (GameCoreManager::playeMode == 1) {
            std::vector<Vec2> left;
            for (auto& ref : board->blockLevel)
                if (Item* it = ref.Get(); it && it->gameObject()->activeInHierarchy())
                    left.push_back(it->transform()->position().xy());
            if (left.size() <= 12) f.bricks = std::move(left);
        }
    }
    return f;
}

const AutoPlayer::Field::Met& AutoPlayer::Field::Classify(eng::GameObject* object) const {
    for (const Met& m : met)
        if (m.object == object) return m;
    const bool wall = IsWall(object);
    Block* brick = wall ? nullptr : object->GetComponent<Block>();
    const bool boss = !brick && !wall && object->GetComponent<Boss>();
    met.push_back({object, wall, brick, boss});
    return met.back();
}

AutoPlayer::ShotTrace AutoPlayer::Trace(Vec2 origin, Vec2 dir) const {
    return Trace(origin, dir, ReadField());
}

// Brick contacts score by how low the brick stands (a low brick is close to ending the game)
// and, when met from above, as the start of a run of bounces behind the wall. Each further
// contact counts a little less: the path beyond it is less certain. Items are worth most
// while the bot has few balls.
AutoPlayer::ShotTrace AutoPlayer::Trace(Vec2 origin, Vec2 dir, const Field& f) const {
    ShotTrace out;
    std::vector<char> taken(f.items.size(), 0);
    const float itemValue = 12.f + 120.f / static_cast<float>(f.balls);
    // A laser, thunder or shooter strikes bricks for every ball that passes: worth a detour.
    const float strikeValue = 45.f;
    const float span = std::max(f.topRowY - f.dangerY, 0.5f);
    auto passItems = [&](Vec2 a, Vec2 b, float weight) {
        for (size_t i = 0; i < f.items.size(); ++i) {
            if (taken[i] || SegmentDistance(a, b, f.items[i].centre) > f.items[i].reach) continue;
            taken[i] = 1;
            ++out.itemsCollected;
            out.score += (f.items[i].extraBall ? itemValue : strikeValue) * weight;
        }
    };
    Vec2 pos = origin;
    int budget = f.balls;
    std::vector<const Block*> met;
    float travelled = 0;
    float weight = 1.f;
    for (int bounce = 0; bounce <= maxBounces && travelled < kMaxPathLength; ++bounce) {
        Contact c = CastBall(pos, dir, f.ballRadius);
        if (!c.found) {
            // Nothing ahead: the ball falls back to the floor (or leaves the field).
            float t = dir.y < -1e-3f ? (f.floorY - pos.y) / dir.y : kMaxPathLength;
            passItems(pos, pos + dir * std::max(t, 0.f), weight);
            break;
        }
        Vec2 at = pos + dir * c.travel;
        passItems(pos, at, weight);
        travelled += c.travel;
        const Field::Met& kind = f.Classify(c.object);
        Block* brick = kind.brick;
        if (kind.boss) {
            // The boss never moves and takes every hit: a steady target, behind it most.
            out.score += (c.normal.y > 0.5f ? 14.f : 8.f) * weight;
            ++out.brickHits;
        }
        if (brick) {
            float low = std::clamp((f.topRowY - at.y) / span, 0.f, 1.f);
            float value = 4.f + 16.f * low * low;
            if (at.y < f.dangerY + 2.5f * f.cell) value += 30.f;
            if (c.normal.y > 0.5f) value += 6.f;  // behind the wall
            // The balls follow one another: the first bricks on the path take the hits of
            // all of them, and those the volley can break are worth more, a blasting brick
            // (row, column or bonus balls) most.
            if (budget > 0 && std::find(met.begin(), met.end(), brick) == met.end()) {
                met.push_back(brick);
                if (brick->hitsRemaining <= budget) {
                    value += 60.f;
                    if (brick->BoomKind() > 0) value += 200.f;
                    budget -= brick->hitsRemaining;
                } else {
                    budget = 0;
                }
            }
            out.score += value * weight;
            ++out.brickHits;
        }
        if (!out.reachedTop && at.y > f.topRowY + f.cell * 0.5f + f.ballRadius) {
            // Through to the space above the newest row: the ball rattles there for a while.
            out.reachedTop = true;
            out.score += 60.f * weight;
        }
        weight *= 0.95f;
        dir = Vec2::Reflect(dir, c.normal).Normalized();
        pos = at + c.normal * 0.01f;
        // Coming back down to the launcher's height ends the turn for this ball.
        if (pos.y <= f.floorY) break;
    }
    return out;
}

Vec2 AutoPlayer::ChooseDirection() const {
    // Every trace below casts at the same still world.
    eng::Physics2D::RaycastBatch batch;
    const Vec2 origin = launcher->transform()->position().xy();
    const Field field = ReadField();
    std::vector<Vec2> dirs;
    const int n = std::max(candidates, 2);
    const float minY = std::sin(kMinElevation * eng::kDeg2Rad);
    for (int i = 0; i < n; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(n - 1);
        float deg = kMinElevation + t * (180.f - 2 * kMinElevation);
        deg += eng::Random::Range(-1.f, 1.f);
        dirs.push_back({std::cos(deg * eng::kDeg2Rad), std::sin(deg * eng::kDeg2Rad)});
    }
    // Straight at each extra-ball item, and at its mirror images in the side walls (a bank
    // shot); the trace tells whether the way is clear.
    float wallX[2] = {0, 0};
    bool haveWall[2] = {false, false};
    for (int s = 0; s < 2; ++s) {
        Vec2 side{s == 0 ? -1.f : 1.f, 0};
        eng::RaycastHit2D hit =
            eng::Physics2D::Raycast(origin, side, eng::Physics2D::kInfinity, kAimLayerMask);
        if (hit && IsWall(hit.gameObject)) {
            haveWall[s] = true;
            wallX[s] = hit.point.x - side.x * field.ballRadius;
        }
    }
    std::vector<Vec2> targets;
    for (const Target& item : field.items) targets.push_back(item.centre);
    targets.insert(targets.end(), field.bricks.begin(), field.bricks.end());
    for (Vec2 target : targets) {
        std::vector<Vec2> aims{target};
        for (int s = 0; s < 2; ++s)
            if (haveWall[s]) aims.push_back({2 * wallX[s] - target.x, target.y});
        for (Vec2 aim : aims) {
            Vec2 d = (aim - origin).Normalized();
            if (d.y >= minY) dirs.push_back(d);
        }
    }
    float best = -1;
    Vec2 bestDir{0, 1};
    for (Vec2 d : dirs) {
        // Ties go to a random candidate, so equal fields still see varied shots.
        float s = Trace(origin, d, field).score + eng::Random::Range(0.f, 0.5f);
        if (s > best) {
            best = s;
            bestDir = d;
        }
    }
    return bestDir;
}

void AutoPlayer::WatchBalls() {
    eng::Camera* cam = eng::Camera::main();
    if (!cam) return;
    // The field is what the camera shows; a ball beyond it by more than its size got out.
    constexpr float kMargin = 0.5f;
    Vec3 lo = cam->ScreenToWorldPoint({0, 0, 0});
    Vec3 hi = cam->ScreenToWorldPoint(
        {static_cast<float>(cam->pixelWidth()), static_cast<float>(cam->pixelHeight()), 0});
    seenOutside_.resize(launcher->balls.size(), false);
    for (std::size_t i = 0; i < launcher->balls.size(); ++i) {
        Ball* b = launcher->balls[i].Get();
        if (!b || seenOutside_[i] || !b->gameObject()->activeInHierarchy()) continue;
        Vec3 p = b->transform()->position();
        bool inside = std::isfinite(p.x) && std::isfinite(p.y) && p.x > lo.x - kMargin &&
                      p.x < hi.x + kMargin && p.y > lo.y - kMargin && p.y < hi.y + kMargin;
        if (!inside) {
            seenOutside_[i] = true;
            ++ballsOutsideField;
        }
    }
}

bool AutoPlayer::AnyBallFlyingLevel() const {
    const float level = std::sin(3.f * 3.14159265f / 180.f);
    for (const auto& ref : launcher->balls) {
        Ball* b = ref.Get();
        if (!b || !b->rb || !b->gameObject()->activeInHierarchy()) continue;
        Vec2 v = b->rb->velocity();
        float speed = v.Length();
        if (speed > 0 && std::fabs(v.y) < level * speed) return true;
    }
    return false;
}

void AutoPlayer::Update() {
    if (!launcher || finished()) return;
    WatchBalls();
    if (GameCoreManager::GAMESTATE() != GameState::PLAY) {
        phase_ = Phase::Waiting;
        return;
    }
    if (!launcher->ableToLaunch) {
        phase_ = Phase::Waiting;
        wait_ = 0;
        turnTime_ += eng::Time::deltaTime();
        if (turnTime_ > skipAfter) {
            ++turnsSkipped;
            if (AnyBallFlyingLevel()) ++flatTurnsSkipped;
            longestTurn = std::max(longestTurn, turnTime_);
            turnTime_ = 0;
            launcher->Skip();
        }
        return;
    }
    if (launcher->Recalling()) {  // a skip's recall is still ending the turn
        phase_ = Phase::Waiting;
        wait_ = 0;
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
