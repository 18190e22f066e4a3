/*
 * Scrolls by moving the content's transform under a viewport that stays still. Drags and inertia
 * go through ScrollBy, which moves, clamps and notifies, while SetNormalizedPosition places the
 * content directly. velocity_ links the two phases: OnDrag measures it, OnPointerUp keeps or drops
 * it, and LateUpdate spends it. Times are unscaled, so scrolling also works in a paused game.
 */
#include "engine/ui/scroll_view.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/game_object.h"
#include "engine/time/time.h"
#include "engine/ui/ui_rect.h"

namespace eng {

namespace {
constexpr float kStopSpeed = 0.01f;  // world units per second
}

UIRect* ScrollView::View() const { return viewport ? viewport.Get() : GetComponent<UIRect>(); }

Vec2 ScrollView::Range() const {
    UIRect* c = content.Get();
    UIRect* v = View();
    if (!c || !v) return {};
    WorldRect cr = c->worldRect(), vr = v->worldRect();
    // How far the content can travel on each axis; content smaller than the viewport gives 0.
    return {std::max(0.f, cr.width() - vr.width()), std::max(0.f, cr.height() - vr.height())};
}

Vec2 ScrollView::normalizedPosition() const {
    UIRect* c = content.Get();
    UIRect* v = View();
    if (!c || !v) return {0, 1};
    WorldRect cr = c->worldRect(), vr = v->worldRect();
    Vec2 range = Range();
    float x = range.x > 0 ? (vr.xMin - cr.xMin) / range.x : 0.f;
    // 1 is the top and 0 the bottom. Content 10 high in a view of 4 has range 6; raised by 3 it
    // gives 1 - 3 / 6 = 0.5.
    float y = range.y > 0 ? 1 - (cr.yMax - vr.yMax) / range.y : 1.f;
    return {std::clamp(x, 0.f, 1.f), std::clamp(y, 0.f, 1.f)};
}

void ScrollView::SetNormalizedPosition(Vec2 p) {
    UIRect* c = content.Get();
    UIRect* v = View();
    if (!c || !v) return;
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
    p = {std::clamp(p.x, 0.f, 1.f), std::clamp(p.y, 0.f, 1.f)};
    WorldRect cr = c->worldRect(), vr = v->worldRect();
    Vec2 range = Range();
    float dx = (vr.xMin - p.x * range.x) - cr.xMin;
    // The inverse of normalizedPosition: finds where the content's top edge should be and moves by
    // the difference, so the content's pivot doesn't matter.
    float dy = (vr.yMax + (1 - p.y) * range.y) - cr.yMax;
    Transform* t = c->transform();
    t->SetPosition(t->position() + Vec3{dx, dy, 0});
    velocity_ = {};
    Notify();
}

void ScrollView::SetHorizontalNormalizedPosition(float x) {
    SetNormalizedPosition({x, normalizedPosition().y});
}

void ScrollView::SetVerticalNormalizedPosition(float y) {
    SetNormalizedPosition({normalizedPosition().x, y});
}

void ScrollView::Clamp() {
    UIRect* c = content.Get();
    UIRect* v = View();
    if (!c || !v) return;
    WorldRect cr = c->worldRect(), vr = v->worldRect();
    Vec2 range = Range();
    Vec3 move{};
    if (horizontal) {
        // The left edge stays between the viewport's left edge and range further left.
        float x = std::clamp(cr.xMin, vr.xMin - range.x, vr.xMin);
        move.x = x - cr.xMin;
    }
    if (vertical) {
        // The top edge may sit from the viewport's top up to range above it. With range 0 both
        // bounds meet and the content is held at the top.
        float y = std::clamp(cr.yMax, vr.yMax, vr.yMax + range.y);
        move.y = y - cr.yMax;
    }
    if (move.x != 0 || move.y != 0) {
        Transform* t = c->transform();
        t->SetPosition(t->position() + move);
        // Only the axis that hit its limit loses speed, so a diagonal throw goes on along the
        // other one.
        if (move.x != 0) velocity_.x = 0;
        if (move.y != 0) velocity_.y = 0;
    }
}

void ScrollView::ScrollBy(Vec2 delta) {
    UIRect* c = content.Get();
    if (!c) return;
    if (!horizontal) delta.x = 0;
    if (!vertical) delta.y = 0;
    if (!std::isfinite(delta.x) || !std::isfinite(delta.y)) return;
    Transform* t = c->transform();
    t->SetPosition(t->position() + Vec3{delta.x, delta.y, 0});
    Vec2 keep = velocity_;
    Clamp();
    if (dragging_) velocity_ = keep;  // a drag measures its own speed
    Notify();
}

void ScrollView::Notify() {
    Vec2 now = normalizedPosition();
    if (now == lastNotified_) return;
    // Stored before the hook runs, so a handler that calls back in without moving the content
    // raises nothing more.
    lastNotified_ = now;
    onValueChanged.Invoke(now);
}

void ScrollView::Start() {
    Clamp();
    // Records the starting position without raising onValueChanged; only later changes are
    // reported.
    lastNotified_ = normalizedPosition();
}

void ScrollView::OnPointerDown(const PointerEvent&) {
    dragging_ = true;
    velocity_ = {};
}

void ScrollView::OnDrag(const PointerEvent& e) {
    UIRect* c = content.Get();
    if (!c) return;
    Vec3 before = c->transform()->position();
    ScrollBy(e.delta);
    // Measured after clamping, so pulling against an edge builds up no speed.
    Vec3 moved = c->transform()->position() - before;
    float dt = Time::unscaledDeltaTime();
    if (dt > 0) {
        Vec2 v{moved.x / dt, moved.y / dt};
        // Averages the old and new speed to smooth uneven frames: from rest, a steady 8 gives 4,
        // then 6, then 7.
        velocity_ = velocity_ * 0.5f + v * 0.5f;
    }
    dragFrame_ = Time::frameCount();
}

void ScrollView::OnPointerUp(const PointerEvent&) {
    dragging_ = false;
    // A finger held still before lifting throws nothing.
    if (!inertia || Time::frameCount() - dragFrame_ > 1) velocity_ = {};
}

void ScrollView::OnPointerCancel() {
    dragging_ = false;
    velocity_ = {};
}

void ScrollView::OnDisable() {
    dragging_ = false;
    velocity_ = {};
}

void ScrollView::LateUpdate() {
    float dt = Time::unscaledDeltaTime();
    if (!dragging_ && inertia && dt > 0 && (velocity_.x != 0 || velocity_.y != 0)) {
        ScrollBy(velocity_ * dt);
        // Raising the rate to dt makes the slowdown independent of frame rate: a rate of 0.1
        // leaves a tenth of the speed after one second.
        velocity_ = velocity_ * std::pow(std::clamp(decelerationRate, 0.f, 1.f), dt);
        // Repeated multiplying only creeps towards zero, so a small remainder is cut off here.
        if (velocity_.Length() < kStopSpeed) velocity_ = {};
    }
    // Runs even without scrolling, because the content or viewport may have changed size or moved
    // since the last frame.
    Clamp();
    Notify();
}

}  // namespace eng
