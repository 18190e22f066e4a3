/*
 * Plays the two-part start banner as a chain of tweens. With duration 1 the first half is in place
 * after 1 s, the second after 1.5 s, and both have parted by 2.75 s.
 */
#include "game/ui/start_effect.h"

#include "engine/scene/game_object.h"
#include "engine/tween/tweens.h"

namespace game {

namespace {
constexpr float kPart = 5;  // how far each half leaves to its side
}

void StartEffect::DoShow() {
    eng::GameObject* a = start1.Get();
    eng::GameObject* b = start2.Get();
    for (eng::GameObject* half : {a, b}) {
        if (!half) continue;
        // Resetting position and scale lets the banner play again after the halves have left.
        half->transform()->SetLocalPosition({0, 0, 0});
        half->transform()->SetLocalScale({10, 10, 10});
    }
    if (a) eng::Tweens::Scale(a->transform(), 1.f, duration);
    if (!b) return;
    // The callback copies the references and looks them up again, as either half may be gone by
    // then.
    eng::Tweens::Scale(b->transform(), 1.f, duration * 1.5f)
        .OnComplete([first = start1, second = start2, d = duration * 1.25f] {
            if (eng::GameObject* g = first.Get()) eng::Tweens::LocalMoveX(g->transform(), -kPart, d);
            if (eng::GameObject* g = second.Get()) eng::Tweens::LocalMoveX(g->transform(), kPart, d);
        });
}

}  // namespace game
