/*
 * Turns a catalogue skin into a body sprite plus child renderers. Paint gives the first layer to
 * the body and the others to details_, a pool that grows on demand and hides what a simpler skin
 * leaves over. Sizes and offsets are scaled from the body's size at the first paint. LateUpdate
 * then copies the body's visibility, alpha, order and tint to the active details.
 */
#include "game/shop/skin_painter.h"

#include "engine/render/sprite_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/ui/image.h"
#include "game/core/game_statistic.h"
#include "game/shop/ball_skin.h"

namespace game {

void SkinPainter::Awake() {
    if (!body) body = GetComponent<eng::SpriteRenderer>();
}

void SkinPainter::Start() {
    if (skin < 0) selectSub_ = GameStatistic::OnSelectBall.Subscribe([this] { PaintCurrent(); });
    PaintCurrent();
}

void SkinPainter::OnEnable() {
    // Before the first paint there is nothing to refresh; Start does that one.
    if (painted_ >= 0) PaintCurrent();
}

void SkinPainter::OnDestroy() {
    if (selectSub_) GameStatistic::OnSelectBall.Unsubscribe(selectSub_);
    selectSub_ = 0;
}

// Scene teardown may skip OnDestroy, so the hook is released here too; the zeroed id makes a
// second call harmless.
SkinPainter::~SkinPainter() { SkinPainter::OnDestroy(); }

void SkinPainter::PaintCurrent() { Paint(skin >= 0 ? skin : GameStatistic::CurrentBall()); }

void SkinPainter::Paint(int index) {
    if (!body) return;
    // Taken once, because body->size is overwritten below. With a base of 0.62 and a factor of
    // 0.5, a second paint would otherwise give 0.155 instead of 0.31.
    if (!sized_) {
        baseSize_ = body->size;
        sized_ = true;
    }
    const BallSkin& s = BallSkinAt(index);
    painted_ = index;
    // A skin needs at least one layer: front() and the size() - 1 below both rely on it.
    const SkinLayer& b = s.layers.front();
    body->sprite = b.sprite;
    body->size = {baseSize_.x * b.size.x, baseSize_.y * b.size.y};
    if (glow) glow->sprite.color = s.glow;

    const bool ui = dynamic_cast<eng::Image*>(body) != nullptr;
    const std::size_t need = s.layers.size() - 1;
    while (details_.size() < need) {
        eng::GameObject* go = gameObject()->scene()->CreateObject(
            "Skin Detail " + std::to_string(details_.size()), gameObject());
        eng::SpriteRenderer* r = nullptr;
        if (ui) {
            auto* img = go->AddComponent<eng::Image>();
            img->raycastTarget = false;
            r = img;
        } else {
            r = go->AddComponent<eng::SpriteRenderer>();
        }
        r->sortingLayer = body->sortingLayer;
        r->sortingOrder = body->sortingOrder;
        details_.push_back(r);
    }
    for (std::size_t i = 0; i < details_.size(); ++i) {
        eng::SpriteRenderer* r = details_[i];
        eng::GameObject* go = r->gameObject();
        if (i >= need) {
            go->SetActive(false);
            continue;
        }
        const SkinLayer& l = s.layers[i + 1];
        r->sprite = l.sprite;
        r->size = {baseSize_.x * l.size.x, baseSize_.y * l.size.y};
        r->fillAmount = l.fill;
        // Set for full layers too, since a reused renderer may still carry the radial fill of the
        // previous skin.
        r->fillMethod = l.fill < 1 ? eng::FillMethod::Radial360 : eng::FillMethod::Horizontal;
                go->transform()->SetLocalPosition({baseSize_.x * l.offset.x, baseSize_.y * l.offset.y, 0});
        go->transform()->SetLocalScale({1, 1, 1});
        go->transform()->SetLocalEulerZ(l.rotation);
        go->SetActive(true);
    }
    // Run at once so that new details do not show for a frame with the wrong colour or visibility.
    LateUpdate();
}

void SkinPainter::LateUpdate() {
    if (!body) return;
    const bool shown = body->enabled();
    const eng::Image* bodyImg = dynamic_cast<const eng::Image*>(body);
    for (eng::SpriteRenderer* r : details_) {
        if (!r->gameObject()->activeSelf()) continue;
        r->SetEnabled(shown);
        r->color = eng::Color(1, 1, 1, body->color.a);
        r->sortingOrder = body->sortingOrder;
        if (bodyImg)
            if (auto* img = dynamic_cast<eng::Image*>(r)) img->tint = bodyImg->tint;
    }
}

}  // namespace game
