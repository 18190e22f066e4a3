// The welcome picture shown for the first seconds of every start.
#include "engine/scene/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "game/ui/menu_look.h"
#include "game/ui/menu_screens.h"
#include "game/ui/ui_manager.h"

namespace game {

using eng::Color;

// Builds the picture under the canvas and returns its root already registered but switched off, so
// it stays hidden until something shows it, for example through the manager by its name.
eng::GameObject* BuildWelcomePicture(UIManager& ui, eng::GameObject* canvas) {
    eng::GameObject* root = look::ScreenRoot(canvas, "Welcome");
    look::Backdrop(root, Color::Hex(0x070a1c));
    look::Shape(root, "Light", eng::SpriteShape::Glow, {9, 9}, {0, 1.2f}, Color(0.25f, 0.3f, 0.9f, 0.45f), 1);
    menu_art::Logo(root, {0, 2.6f}, 1.15f);
    menu_art::BrickWall(root, {0, 0.4f}, 1.f);
    look::Text(root, "Tagline", "Aim. Fire. Break every row.", {5, 0.4f}, 0.2f, {0, -3.55f}, look::kMuted);
    look::Text(root, "Loading", "Loading...", {4, 0.4f}, 0.16f, {0, -4.35f}, look::kMuted);
    // Runs after the last part is added, so that backdrop, art and texts are all in the tree when
    // their orders are raised.
    look::RaiseOrders(root, screens::kWelcomeBand);
    ui.RegisterScreen(UIManager::kWelcome, root);
    root->SetActive(false);
    return root;
}

}  // namespace game
