/*
 * Turns each entering ball into a laser shot of the current rayType. The trigger first lays the
 * detector bars through FireBar, then OnHitBall plays the sound, sets the fired flag and lights
 * the rays. Bars and rays are separate objects: the bars detect what is hit, the rays are what the
 * player sees. OnEnable switches both off, OnDisable only the rays.
 */
#include "game/board/item_laze.h"

#include <cmath>

#include "engine/physics/collider_2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/game_object.h"
#include "game/balls/ball.h"
#include "game/board/block_spawner.h"
#include "game/services/audio_manager.h"
#include "game/ui/background.h"

namespace game {

namespace {
// Field size when no background has been laid out (a bare test scene).
constexpr float kFallbackLength = 12.f;
// A detector bar is this fraction of a cell thick: it covers the pieces of its own row only.
constexpr float kBarThickness = 0.3f;

float FieldWidth() {
    const float w = Background::SubBackScaleX();
    return w > 0 ? w : kFallbackLength;
}
float FieldHeight() {
    const float h = Background::SubBackScaleY();
    return h > 0 ? h : kFallbackLength;
}
// Guards the divisions by scale below: a value near zero counts as 1, so the result stays finite.
float Safe(float v) { return std::fabs(v) > 1e-6f ? v : 1.f; }
}  // namespace

void ItemLaze::SetRayType(int type) {
    rayType = type;
    if (lazeTypeSpr && type >= 0 && type < static_cast<int>(lazeType.size()))
        lazeTypeSpr->sprite = lazeType[type];
    // A type outside 0..2 matches neither test, so both marks go off.
    if (horizontalMark) horizontalMark->SetActive(type == kHorizontal || type == kBoth);
    if (verticalMark) verticalMark->SetActive(type == kVertical || type == kBoth);
}

void ItemLaze::SetLayoutType(char type) {
    // Subtracting '2' gives the ray type: '3' becomes 1, vertical. Other characters leave the type
    // as it was.
    if (type >= '2' && type <= '4') SetRayType(type - '2');
}

void ItemLaze::RaysOff() {
    if (horizontalLazeRay) horizontalLazeRay->SetActive(false);
    if (virticalLazeRay) virticalLazeRay->SetActive(false);
}

// This replaces Item::OnEnable, so Init() does not run when a laser is switched on.
void ItemLaze::OnEnable() {
    RaysOff();
    // A bar still on when the laser went away must not fire again when it comes back.
    if (detectBarHorizontal) detectBarHorizontal->SetActive(false);
    if (detectBarVertical) detectBarVertical->SetActive(false);
    // A pooled laser can come back with the flag of its last use still set.
    itemLazeAlive = 0;
}

void ItemLaze::OnDisable() { RaysOff(); }

void ItemLaze::OnTriggerEnter2D(eng::Collider2D* other) {
    if (!gameObject()->activeInHierarchy()) return;
    if (!other || !other->gameObject()->GetComponent<Ball>()) return;
    switch (rayType) {
        case kHorizontal: FireBar(detectBarHorizontal, false); break;
        case kVertical: FireBar(detectBarVertical, true); break;
        case kBoth:
            FireBar(detectBarHorizontal, false);
            FireBar(detectBarVertical, true);
            break;
        default: break;
    }
    OnHitBall();
}

void ItemLaze::FireBar(eng::GameObject* bar, bool vertical) {
    if (!bar) return;
    const eng::Vec3 at = transform()->position();
    const eng::Vec3 own = transform()->lossyScale();
    // Without a board the cell counts as 0.5, which makes the bar 0.15 thick.
    const float cell = BlockSpawner::instance ? BlockSpawner::instance->BlockScale() : 0.5f;
    const float thick = kBarThickness * cell;
    eng::Transform* t = bar->transform();
    if (vertical) {
        // The column bar takes its x from the laser but its centre height from blockScale(), the
        // same height the vertical ray gets when it fires.
        t->SetPosition({at.x, BlockSpawner::blockScale(), at.z});
        // The scale is local, so the laser's world scale is divided out, which relies on the bar
        // being its child: thickness 0.15 under a scale of 0.5 needs a local 0.3.
        t->SetLocalScale({thick / Safe(own.x), FieldHeight() / Safe(own.y), 1});
    } else {
        t->SetPosition({0, at.y, at.z});
        t->SetLocalScale({FieldWidth() / Safe(own.x), thick / Safe(own.y), 1});
    }
    // Already on (two balls within its short life): it keeps its first firing.
    bar->SetActive(true);
}

// Item::OnHitBall is not called, so a laser runs neither the onHitEvent callbacks nor the
// "onBlockHit" animation. Calling this alone lights the rays without switching on the detector
// bars.
void ItemLaze::OnHitBall() {
    AudioManager::LazeSound();
    itemLazeAlive = 1;
    eng::GameObject* h = horizontalLazeRay;
    eng::GameObject* v = virticalLazeRay;
    auto place = [](eng::GameObject* ray, float x, float y) {
        if (ray) ray->transform()->SetPosition({x, y, ray->transform()->position().z});
    };
    const float bs = BlockSpawner::blockScale();
    // A ray that is not set reads as the zero vector; place() ignores it later.
    const eng::Vec3 hp = h ? h->transform()->position() : eng::Vec3{};
    const eng::Vec3 vp = v ? v->transform()->position() : eng::Vec3{};
    switch (rayType) {
        case kHorizontal:
            if (h) h->SetActive(true);
            if (v) v->SetActive(false);
            place(h, 0, hp.y);
            place(v, 0, vp.y + bs);
            break;
        case kVertical:
            if (h) h->SetActive(false);
            if (v) v->SetActive(true);
            place(h, hp.x, 0);
            place(v, vp.x, bs);
            break;
        case kBoth:
            if (h) h->SetActive(true);
            if (v) v->SetActive(true);
            // The horizontal ray keeps its height and is centred at x 0; the vertical one keeps
            // its x and is centred at blockScale().
            place(h, 0, hp.y);
            place(v, vp.x, bs);
            break;
        default: break;
    }
    // Both rays take their length in the x scale, the vertical one from the field's height. The
    // laser's own x scale is divided out: a field width of 12 with a laser scale of 0.5 gives 24.
    const float sx = Safe(transform()->localScale().x);
    if (h) h->transform()->SetLocalScale({Background::SubBackScaleX() / sx, 4, 1});
    if (v) v->transform()->SetLocalScale({Background::SubBackScaleY() / sx, 4, 1});
}

}  // namespace game
