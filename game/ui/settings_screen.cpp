// The settings panel of the menus.
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "game/ui/menu_look.h"
#include "game/ui/menu_screens.h"
#include "game/ui/menu_toast.h"
#include "game/ui/setting_manager.h"
#include "game/ui/ui_manager.h"

namespace game {

// Builds the settings panel under the canvas, fills in the SettingManager that runs it and returns
// that manager. The backdrop, card, buttons and toast go on the sliding part, while the manager
// sits on the root that is registered as a screen. sendEmail and registerAnim stay unset here:
// until a caller sets them, the mail button does nothing and the register button shows the toast.
SettingManager* BuildSettingsPanel(UIManager& ui, eng::GameObject* canvas) {
    eng::GameObject* root = look::ScreenRoot(canvas, "SettingsPanel");
    eng::GameObject* main = nullptr;
    UIAnimationFlyIn* fly = look::SlidingPanel(root, &main);
    look::Backdrop(main, look::kDim);
    look::Card(main, "Card", {4.8f, 5.8f}, {0, 0.2f}, look::kCard);
    look::Text(main, "Title", "SETTINGS", {4.4f, 0.6f}, 0.32f, {0, 2.55f}, look::kText, true);
    auto* s = root->AddComponent<SettingManager>();
    eng::Button* sound = look::Button(main, "Sound", "SOUND ON", {3.6f, 0.7f}, {0, 1.55f}, look::kCyan, 0.24f);
    s->soundButton = sound;
    // The manager rewrites this caption between SOUND ON and SOUND OFF, so it needs the label
    // inside the button as well.
    s->soundTxt = sound->gameObject()->Find("Text")->GetComponent<eng::Label>();
    // The rows go down in steps of 0.9 (1.55, 0.65, -0.25, -1.15), which leaves 0.2 between
    // buttons 0.7 high.
    s->policyButton = look::Button(main, "Policy", "Privacy policy", {3.6f, 0.7f}, {0, 0.65f}, look::kPurple, 0.22f);
    s->mailButton = look::Button(main, "Mail", "Write to support", {3.6f, 0.7f}, {0, -0.25f}, look::kGrey, 0.22f);
    s->registerButton = look::Button(main, "Register", "Register", {3.6f, 0.7f}, {0, -1.15f}, look::kOrange, 0.22f);
    s->backButton = look::Button(main, "Back", "CLOSE", {2.4f, 0.7f}, {0, -2.15f}, look::kGreen, 0.24f);
    s->anim = fly;
    s->toast = MenuToast::Build(main, -3.35f);
    look::RaiseOrders(root, screens::kSettingsBand);
    ui.RegisterScreen(screens::kSettings, root, ScreenKind::Panel);
    root->SetActive(false);
    return s;
}

}  // namespace game
