/*
 * Holds the player at a consent panel until acceptance is stored. Init decides from the stored
 * flag whether the panel shows; if it does, the toggle drives the OK button through OnCheckAgree,
 * and OnAgree stores the flag and brings in the start menu. With the flag already set, Init only
 * hides the panel and leaves the menu to its caller.
 */
#include "game/services/policy.h"

#include "engine/scene/game_object.h"
#include "engine/store/prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/toggle.h"
#include "game/services/links.h"
#include "game/ui/ui_animation_fly_in.h"

namespace game {

void Policy::Start() {
    if (eng::GameObject* p = particleBall.Get()) p->SetActive(false);
}

void Policy::OnDestroy() {
    if (eng::Button* b = Okbutton.Get()) b->onClick.Unsubscribe(okSub_);
    if (eng::Toggle* t = agreeToggle.Get()) t->onValueChanged.Unsubscribe(toggleSub_);
    bound_ = false;
}

eng::Image* Policy::OkImage() const {
    eng::Button* b = Okbutton.Get();
    return b ? b->gameObject()->GetComponent<eng::Image>() : nullptr;
}

// Init can run again, and a second subscription would overwrite the ids, leaving OnDestroy unable
// to remove the first handlers.
void Policy::Bind() {
    if (bound_) return;
    bound_ = true;
    if (eng::Button* b = Okbutton.Get()) okSub_ = b->onClick.Subscribe([this] { OnAgree(); });
    if (eng::Toggle* t = agreeToggle.Get())
        toggleSub_ = t->onValueChanged.Subscribe([this](bool on) { OnCheckAgree(on); });
}

// The lip keeps the hue at 62% brightness: a channel of 0.8 becomes 0.496, with alpha unchanged.
void Policy::PaintOk(bool on) {
    const eng::Color c = on ? okOn : okOff;
    if (eng::Image* img = OkImage()) img->color = c;
    // The button's darker lip follows, when it has one.
    if (eng::Button* b = Okbutton.Get())
        if (eng::GameObject* lip = b->gameObject()->Find("Lip"))
            if (auto* li = lip->GetComponent<eng::Image>()) li->color = eng::Color(c.r * 0.62f, c.g * 0.62f, c.b * 0.62f, c.a);
}

void Policy::Init() {
    transform()->SetLocalPosition({0, 0, 0});
    if (eng::Prefs::GetInt(kKey) != 0) {
        gameObject()->SetActive(false);
        return;
    }
    gameObject()->SetActive(true);
    if (eng::Button* b = Okbutton.Get()) b->interactable = false;
    PaintOk(false);
    // Switched off without raising the change event, so the button state and colour are set
    // directly above.
    if (eng::Toggle* t = agreeToggle.Get()) t->SetIsOnWithoutNotify(false);
    Bind();
}

void Policy::OnCheckAgree(bool on) {
    if (eng::Button* b = Okbutton.Get()) b->interactable = on;
    PaintOk(on);
}

void Policy::OnAgree() {
    eng::Prefs::SetInt(kKey, 1);
    gameObject()->SetActive(false);
    if (eng::GameObject* menu = startMenu.Get()) {
        menu->SetActive(true);
        if (startMenuAnim) startMenuAnim->DoShow();
    }
}

void Policy::ReadPolicy(const std::string& policyUrl) { Links::Open(policyUrl); }

}  // namespace game
