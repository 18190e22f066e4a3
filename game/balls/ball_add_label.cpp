/*
 * Derives height and opacity each frame from the time since enabling, then recycles the object
 * once the duration has run out.
 */
#include "game/balls/ball_add_label.h"

#include <algorithm>

#include "engine/pool/pool.h"
#include "engine/render/text_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/time/time.h"
#include "engine/tween/ease.h"

namespace game {

void BallAddLabel::Awake() {
    if (!label) label = GetComponent<eng::TextRenderer>();
}

void BallAddLabel::OnEnable() {
    elapsed_ = 0;
    // Base of the rise: a y set after enabling is overwritten by the next Update.
    startY_ = transform()->position().y;
    if (label) label->color.a = label->outlineColor.a = 1;
}

void BallAddLabel::Update() {
    elapsed_ += eng::Time::deltaTime();
    // Halfway (0.4 of 0.8 s) t is 0.5, so the label has risen 0.45 of 0.6; a duration of zero ends
    // at once.
    float t = duration > 0 ? std::min(elapsed_ / duration, 1.f) : 1.f;
    eng::Vec3 p = transform()->position();
    transform()->SetPosition({p.x, startY_ + rise * eng::EaseValue(eng::Ease::OutQuad, t), p.z});
    // The outline fades with the text, or a fading label would turn into a dark smudge.
    if (label) label->color.a = label->outlineColor.a = 1.f - eng::EaseValue(eng::Ease::InQuad, t);
    if (t >= 1.f) eng::Pool::Recycle(gameObject());
}

}  // namespace game
