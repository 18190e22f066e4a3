// The privacy-policy panel of the first start.
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/toggle.h"
#include "game/services/links.h"
#include "game/services/policy.h"
#include "game/ui/menu_look.h"
#include "game/ui/menu_screens.h"
#include "game/ui/ui_manager.h"

namespace game {

using eng::Color;

// Builds the screen hidden and returns its Policy component, which receives the accept button and
// the check box; how the two act together is decided there. UIManager gets the screen under
// kPolicy and a callback that starts it.
Policy* BuildPolicyScreen(UIManager& ui, eng::GameObject* canvas) {
    eng::GameObject* root = look::ScreenRoot(canvas, "Policy");
    look::Backdrop(root, Color::Hex(0x070a1c));
    menu_art::Logo(root, {0, 3.5f}, 0.8f);
    look::Card(root, "Card", {5.0f, 5.6f}, {0, -0.3f}, look::kCard);
    look::Text(root, "Title", "Privacy Policy", {4.6f, 0.6f}, 0.3f, {0, 1.95f}, look::kText, true);
    eng::Label* body = look::Text(root, "Body",
                                  "Rowbreaker keeps your progress on this device. If you make an account, "
                                  "your name, e-mail and scores are kept on our server so you can play on "
                                  "any phone. Ads may use an advertising id. We never sell your data.",
                                  {4.3f, 2.1f}, 0.15f, {0, 0.65f}, look::kMuted);
    // The text is far longer than one line of its 4.3 wide box, so it has to wrap.
    body->wrap = true;
    eng::Button* read = look::Button(root, "ReadPolicy", "Read the full policy", {3.4f, 0.5f},
                                     {0, -0.75f}, look::kPurple, 0.17f);
    eng::Toggle* agree = look::CheckBox(root, "Agree", "I have read and agree to the Privacy Policy",
                                        {4.2f, 0.5f}, {0, -1.6f});
    eng::Button* ok = look::Button(root, "OK", "ACCEPT", {3.0f, 0.75f}, {0, -2.55f}, look::kGreen, 0.28f);

    auto* policy = root->AddComponent<Policy>();
    policy->Okbutton = ok;
    policy->agreeToggle = agree;
    // The page is looked up at the press and not while the screen is built, so the button uses
    // whatever PolicyPage returns at that time.
    read->onClick.Subscribe([policy] { policy->ReadPolicy(Links::PolicyPage()); });
    look::RaiseOrders(root, screens::kPolicyBand);
    ui.RegisterScreen(screens::kPolicy, root);
    // Lets UIManager start the policy without knowing its class. The callback holds a plain
    // pointer, so it must not be called once this root is destroyed.
    ui.policyInit = [policy] { policy->Init(); };
    root->SetActive(false);
    return policy;
}

}  // namespace game
