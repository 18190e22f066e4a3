/*
 * Runs the star prompt from opening to closing. A pressed star reports its index through a static
 * call, which stores it and recolours the row of the live instance. Confirm and Back both end in
 * Closed, which hides the panel and runs the callback given to Open.
 */
#include "game/services/rate_manager.h"

#include "engine/scene/game_object.h"
#include "engine/scene/static_reset.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/online/backend_manager.h"
#include "game/services/links.h"
#include "game/services/rate.h"
#include "game/ui/ui_animation_fly_in.h"

namespace game {

ENG_STATIC_RESET({ RateManager::starRate = 0; });

void RateManager::Awake() {
    instance = this;
    if (!ratePanel) ratePanel = gameObject();
}

void RateManager::Start() {
    ShowRate();
    InitRate();
    // OnEnable sets the hint once; this covers a login while the prompt is up. The hook is static
    // and the handler holds this, so OnDestroy must remove it.
    loginDone_ = BackendManager::ActionOnLoginDone.Subscribe([this] {
        if (eng::GameObject* hint = registerAndWin.Get()) hint->SetActive(false);
    });
    if (eng::Button* b = rateButton.Get()) confirmSub_ = b->onClick.Subscribe([this] { Confirm(); });
    if (eng::Button* b = backBtn.Get()) backSub_ = b->onClick.Subscribe([this] { Back(); });
}

void RateManager::OnEnable() {
    InitRate();
    // A player who is logged in is not asked to register.
    if (eng::GameObject* hint = registerAndWin.Get()) hint->SetActive(!BackendManager::isLogedIn);
}

void RateManager::OnDestroy() {
    BackendManager::ActionOnLoginDone.Unsubscribe(loginDone_);
    loginDone_ = 0;
    if (eng::Button* b = rateButton.Get()) b->onClick.Unsubscribe(confirmSub_);
    if (eng::Button* b = backBtn.Get()) b->onClick.Unsubscribe(backSub_);
    confirmSub_ = backSub_ = 0;
}

RateManager::~RateManager() {
    if (instance == this) instance = nullptr;
}

void RateManager::ShowRate() {
    if (eng::GameObject* p = ratePanel.Get()) p->SetActive(true);
}

void RateManager::InitRate() {
    for (std::size_t i = 0; i < rateBtn.size(); ++i) rateBtn[i]->intdex = static_cast<int>(i);
    Light(-1);
}

// Light(2) colours stars 0, 1 and 2 yellow and the rest gray; -1 lights none.
void RateManager::Light(int upTo) {
    for (Rate* r : rateBtn)
        if (r->rateImg) r->rateImg->color = r->intdex <= upTo ? yellowBtn : grayBtn;
}

void RateManager::OnClickRateBtn(int star) {
    starRate = star;
    if (instance) instance->Light(star);
}

void RateManager::Open(std::function<void()> closed) {
    onClosed = std::move(closed);
    ShowRate();
    if (anim) anim->DoShow();
}

// The callback is moved out before it runs, so it fires once per Open and may itself call Open
// with a new one.
void RateManager::Closed() {
    if (eng::GameObject* p = ratePanel.Get()) p->SetActive(false);
    if (auto done = std::exchange(onClosed, {})) done();
}

void RateManager::Confirm() {
    auto finish = [this] {
        // Read before Closed, whose callback could change starRate. Index 3 goes to the store,
        // index 2 does not.
        bool toStore = starRate >= 3;
        Closed();
        if (toStore) Links::Open(Links::StorePage());
    };
    if (anim)
        anim->DoHide(finish);
    else
        finish();
}

void RateManager::Back() { Closed(); }

}  // namespace game
