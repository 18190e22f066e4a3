/*
 * Every change of value ends in Set, which limits the number, stores it, redraws and then
 * notifies. Pointer input reaches it as a fraction of the rect's width, through FollowPointer and
 * SetNormalizedValue. LateUpdate redraws as well, so a resized rect or a newly assigned fill or
 * handle catches up.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_rect.h"

namespace eng {

void Slider::Set(float v, bool notify) {
    // NaN or infinity falls back to the current value; NaN would otherwise pass through std::clamp
    // and be stored.
    if (!std::isfinite(v)) v = value_;
    float lo = std::min(min_, max_), hi = std::max(min_, max_);
    v = std::clamp(v, lo, hi);
    if (whole_) v = std::round(v);
    // With whole numbers on 0..2.5, 2.5 rounds to 3 and this brings it back to 2.5.
    v = std::clamp(v, lo, hi);  // rounding may step outside a range with fractional ends
    bool changed = v != value_;
    value_ = v;
    UpdateVisuals();
    if (changed && notify) onValueChanged.Invoke(v);
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

float Slider::normalizedValue() const {
    if (max_ == min_) return 0;
    return std::clamp((value_ - min_) / (max_ - min_), 0.f, 1.f);
}

void Slider::SetNormalizedValue(float t) {
    if (!std::isfinite(t)) return;
    // Also holds with min above max: from 10 to 0, t 0.25 gives 10 + 0.25 * -10 = 7.5.
    Set(min_ + std::clamp(t, 0.f, 1.f) * (max_ - min_), true);
}

void Slider::SetMinValue(float v) {
    if (!std::isfinite(v)) return;
    min_ = v;
    Set(value_, true);
}

void Slider::SetMaxValue(float v) {
    if (!std::isfinite(v)) return;
    max_ = v;
    Set(value_, true);
}

void Slider::SetWholeNumbers(bool w) {
    whole_ = w;
    Set(value_, true);
}

void Slider::Start() { UpdateVisuals(); }

void Slider::LateUpdate() {
    Selectable::LateUpdate();
    UpdateVisuals();
}

void Slider::OnPointerDown(const PointerEvent& e) {
    Selectable::OnPointerDown(e);
    FollowPointer(e.world);
}

void Slider::OnDrag(const PointerEvent& e) { FollowPointer(e.world); }

void Slider::FollowPointer(Vec2 world) {
    const UIRect* r = rect();
    if (!r || r->size.x <= 0) return;
    Vec3 local = transform()->InverseTransformPoint({world.x, world.y, 0});
    WorldRect l = r->localRect();
    SetNormalizedValue((local.x - l.xMin) / l.width());
}

void Slider::UpdateVisuals() {
    float t = normalizedValue();
    if (Image* f = fill.Get()) f->fillAmount = t;
    GameObject* h = handle.Get();
    const UIRect* r = rect();
    if (h && r) {
        WorldRect l = r->localRect();
        Vec3 at = transform()->TransformPoint({l.xMin + t * l.width(), (l.yMin + l.yMax) * 0.5f, 0});
        // The handle keeps its own depth instead of taking the slider's.
        at.z = h->transform()->position().z;
        h->transform()->SetPosition(at);
    }
}

}  // namespace eng
