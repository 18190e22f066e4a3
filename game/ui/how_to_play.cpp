/*
 * Turns the pages of a picture book from its buttons. Start subscribes the handlers, Turn moves
 * the index with wrap-around, and ShowPage brings the index to the screen, first the pages and
 * then, through UpdateDots, the dots and captions. Open and the back button use the animation only
 * when one is set.
 */
#include "game/ui/how_to_play.h"

#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/toggle.h"
#include "game/ui/ui_animation_fly_in.h"

namespace game {

void HowToPlay::Start() {
    ShowPage();
    if (eng::Button* b = nextBtn.Get()) nextSub_ = b->onClick.Subscribe([this] { Turn(1); });
    if (eng::Button* b = preBtn.Get()) preSub_ = b->onClick.Subscribe([this] { Turn(-1); });
    if (eng::Button* b = back.Get())
        backSub_ = b->onClick.Subscribe([this] {
            // The deactivation is handed to DoHide, since an object switched off at once could not
            // be seen sliding.
            eng::GameObject* self = gameObject();
            if (anim)
                anim->DoHide([self] { self->SetActive(false); });
            else
                self->SetActive(false);
        });
}

void HowToPlay::OnDestroy() {
    // The handlers use this component, so they must not outlive it.
    if (eng::Button* b = nextBtn.Get()) b->onClick.Unsubscribe(nextSub_);
    if (eng::Button* b = preBtn.Get()) b->onClick.Unsubscribe(preSub_);
    if (eng::Button* b = back.Get()) b->onClick.Unsubscribe(backSub_);
}

void HowToPlay::Open() {
    gameObject()->SetActive(true);
    if (anim) anim->DoShow();
}

void HowToPlay::Turn(int d) {
    const int n = pageCount();
    if (n == 0) return;
    index += d;
    // With four pages, next from 3 gives 0 and previous from 0 gives 3.
    if (d > 0 && index >= n) index = 0;
    if (d <= 0 && index < 0) index = n - 1;
    ShowPage();
}

void HowToPlay::ShowPage() {
    for (int i = 0; i < pageCount(); ++i)
        if (eng::GameObject* p = howToPlaySpr[i].Get()) p->SetActive(i == index);
    UpdateDots();
}

void HowToPlay::UpdateDots() {
    for (std::size_t i = 0; i < toggles.size(); ++i) {
        const bool on = static_cast<int>(i) == index;
        toggles[i]->SetIsOnWithoutNotify(on);
        if (i < textTuto.size())
            if (eng::GameObject* t = textTuto[i].Get()) t->SetActive(on);
    }
}

}  // namespace game
