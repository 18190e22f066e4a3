#include "game/balls/ball_add_label.h"

#include "engine/pool/pool.h"
#include "engine/render/text_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/tween/tweens.h"

namespace game {

void BallAddLabel::Awake() {
    if (!label) label = GetComponent<eng::TextRenderer>();
}

void BallAddLabel::OnEnable() {
    if (label) label->color.a = 1;
    eng::ObjectRef self(gameObject());
    eng::Tweens::MoveY(transform(), transform()->position().y + rise, duration)
        .SetEase(eng::Ease::OutQuad);
    if (label) {
        eng::TextRenderer* text = label;
        eng::Tweens::Fade(
            self, [text] { return text->color; }, [text](eng::Color c) { text->color = c; }, 0.f,
            duration)
            .SetEase(eng::Ease::InQuad)
            .OnComplete([self] {
                if (eng::GameObject* go = self.Get()) eng::Pool::Recycle(go);
            });
    }
}

}  // namespace game
