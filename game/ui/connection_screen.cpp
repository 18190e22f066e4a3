// The connection strip at the top of the start screens: checking, or no internet with a retry.
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_rect.h"
#include "game/services/check_connection.h"
#include "game/ui/menu_look.h"
#include "game/ui/menu_screens.h"
#include "game/ui/ui_manager.h"

namespace game {

// Builds the strip under `canvas` and returns its CheckConnection, already given the two groups
// and the retry button. The groups are siblings under one root.
CheckConnection* BuildConnectionStrip(UIManager& ui, eng::GameObject* canvas) {
    eng::Scene* scene = canvas->scene();
    eng::GameObject* root = scene->CreateObject("Connection", canvas);
    auto* rect = root->AddComponent<eng::UIRect>(eng::Vec2{look::kScreenW, 0.34f});
    rect->SetAnchor({0.5f, 1.f}, {0, -0.19f});

    eng::GameObject* checking = scene->CreateObject("Checking", root);
    look::Text(checking, "Text", "Checking connection...", {4, 0.3f}, 0.13f, {}, look::kMuted);

    eng::GameObject* none = scene->CreateObject("NoInternet", root);
    // The strip's card takes no presses itself; the retry button is there for that.
    look::Card(none, "Strip", {5.5f, 0.34f}, {}, eng::Color(0.5f, 0.1f, 0.15f, 0.92f), 1)->raycastTarget = false;
    eng::Label* t = look::Text(none, "Text", "No internet - playing offline", {3.6f, 0.3f}, 0.12f,
                               {-0.75f, 0}, look::kText, true);
    t->align = eng::TextAlign::Left;
    eng::Button* again = look::Button(none, "CheckAgain", "Retry", {1.0f, 0.26f}, {2.15f, 0}, look::kRed, 0.12f);

    // Sits on the root, not in one of the groups, so hiding either group leaves the component
    // active.
    auto* check = root->AddComponent<CheckConnection>();
    check->checkingGroup = checking;
    check->nointernet = none;
    check->checkAgain = again;
    // The strip starts out with the "Checking" group showing and the "NoInternet" group hidden.
    none->SetActive(false);
    // Comes after the whole strip is built, so that its parts exist when their orders are raised.
    look::RaiseOrders(root, screens::kConnectionBand);
    // Listed as shown while it says there is no internet.
    ui.RegisterScreen(screens::kConnection, none, ScreenKind::Panel);
    return check;
}

}  // namespace game
