#include "game/balls/ball.h"

#include <cmath>

#include "engine/physics/collision_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/game_object.h"
#include "game/balls/ball_launcher.h"
#include "game/board/block_spawner.h"
#include "game/board/item.h"
#include "game/core/game_statistic.h"

namespace game {

namespace {
constexpr float kKeepVelocityEvery = 2.f;
constexpr float kHoleCooldown = 0.5f;
// The flattest a bounce may send a ball that arrived steeper, in degrees above or below the
// horizon. A ball coming up almost straight into a 45-degree face would otherwise leave it
// almost level and cross the field for a minute before it sinks back to the floor.
constexpr float kMinBounceAngle = 3.f;
}  // namespace

void Ball::Awake() {
    rb = GetComponent<eng::Rigidbody2D>();
    if (!ballRenderer) ballRenderer = GetComponent<eng::SpriteRenderer>();
}

void Ball::Start() {
    selectSub_ = GameStatistic::OnSelectBall.Subscribe([this] { Repaint(); });
    GameStatistic::SetCurrentBall(GameStatistic::CurrentBall());
}

void Ball::OnEnable() {
    Repaint();
    if (rb) rb->SetVelocity({0, 0});
}

void Ball::OnDisable() {
    CancelInvoke("KeepVelocity");
    // The pending end of a black-hole jump dies with the switch-off; start clean next time.
    CancelInvoke("InHoleDone");
    inHole = false;
}

void Ball::OnDestroy() {
    if (selectSub_) GameStatistic::OnSelectBall.Unsubscribe(selectSub_);
    selectSub_ = 0;
    if (rb) rb->SetVelocity({0, 0});
}

// The rigid body may already be gone here: only the hook is let go.
Ball::~Ball() {
    if (selectSub_) GameStatistic::OnSelectBall.Unsubscribe(selectSub_);
}

void Ball::OnCollisionEnter2D(const eng::Collision2D& collision) {
    if (!rb) return;
    const float lowest = std::sin(kMinBounceAngle * 3.14159265f / 180.f);
    eng::Vec2 in = -collision.relativeVelocity;  // this ball's velocity against the other's
    eng::Vec2 out = rb->velocity();
    float inSpeed = in.Length(), outSpeed = out.Length();
    if (inSpeed <= 0 || outSpeed <= 0) return;
    if (std::fabs(in.y) < lowest * inSpeed) return;  // it already flew this flat: left as aimed
    if (std::fabs(out.y) >= lowest * outSpeed) return;
    // Level out at the lowest angle, on the side it was leaving to (downwards when exactly flat).
    float up = out.y > 0 ? 1.f : -1.f;
    float along = out.x < 0 ? -1.f : 1.f;
    float c = std::sqrt(1.f - lowest * lowest);
    rb->SetVelocity({along * c * outSpeed, up * lowest * outSpeed});
}

void Ball::Repaint() {
    if (ballRenderer) ballRenderer->sprite = SkinOf(sprites, GameStatistic::CurrentBall());
}

void Ball::Lauch(eng::Vec3 launchPos, eng::Vec3 dir) {
    gameObject()->SetActive(true);
    if (rb) {
        rb->SetKinematic(false);
        transform()->SetPosition(launchPos);
        rb->AddImpulse(dir.xy());
    } else {
        transform()->SetPosition(launchPos);
    }
    CancelInvoke("KeepVelocity");
    InvokeRepeating("KeepVelocity", 0.f, kKeepVelocityEvery, [this] { KeepVelocity(); });
}

void Ball::KeepVelocity() {
    if (!rb) return;
    float s = GameStatistic::StartVelocity() * (BallLauncher::speedUp ? 2.f : 1.f);
    rb->SetVelocity(rb->velocity().Normalized() * s);
}

void Ball::OnInBlackHole(Item* hole) {
    if (inHole) return;
    inHole = true;
    Invoke("InHoleDone", kHoleCooldown, [this] { inHole = false; });
    BlockSpawner* board = BlockSpawner::instance;
    if (!board) return;
    const auto& holes = board->allHoles;
    int index = -1;
    for (std::size_t i = 0; i < holes.size(); ++i)
        if (hole && holes[i].Get() == hole) index = static_cast<int>(i);
    Item* partner = nullptr;
    if (index == 1)
        partner = holes[0].Get();
    else if (index == 0 && holes.size() > 1)
        partner = holes[1].Get();
    if (!partner) return;
    eng::Vec3 to = partner->transform()->position();
    transform()->SetPosition({to.x, to.y, transform()->position().z});
}

}  // namespace game
