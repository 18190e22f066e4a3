// Two other games of ours, each a button to its store page.
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "game/services/more_game_ctrl.h"
#include "game/ui/menu_look.h"
#include "game/ui/menu_screens.h"
#include "game/ui/ui_manager.h"

namespace game {

using eng::Color;
using eng::SpriteShape;

// Builds the panel hidden and returns its controller, whose three button fields are filled here;
// what a press does is left to the controller. Each game has a column, at x -1.1 and 1.1, with an
// icon card, a shape one order above it and a button below.
MoreGameCtrl* BuildMoreGamesPanel(UIManager& ui, eng::GameObject* canvas) {
    eng::GameObject* root = look::ScreenRoot(canvas, "MoreGames");
    look::Backdrop(root, look::kDim);
    look::Card(root, "Card", {4.8f, 5.0f}, {0, 0.2f}, look::kCard);
    look::Text(root, "Title", "MORE GAMES", {4.4f, 0.6f}, 0.3f, {0, 2.2f}, look::kText, true);
    auto* more = root->AddComponent<MoreGameCtrl>();
    // Two game cards with a picture made of their own pieces.
    look::Card(root, "Game1 Icon", {1.3f, 1.3f}, {-1.1f, 0.85f}, look::kPurple, 2)->raycastTarget = false;
    look::Shape(root, "Game1 Art", SpriteShape::Star, {0.8f, 0.8f}, {-1.1f, 0.85f}, look::kGold, 3);
    // The icon is a picture and not a control, so it is kept out of hit testing; the button under
    // it takes the press.
    look::Card(root, "Game2 Icon", {1.3f, 1.3f}, {1.1f, 0.85f}, look::kCyan, 2)->raycastTarget = false;
    look::Shape(root, "Game2 Art", SpriteShape::RoundedSquare, {0.7f, 0.7f}, {1.1f, 0.85f}, look::kPink, 3);
    more->game1Btn = look::Button(root, "Game1", "Hex Pop", {2.0f, 0.6f}, {-1.1f, -0.3f}, look::kPurple, 0.2f);
    more->game2Btn = look::Button(root, "Game2", "Block Drop", {2.0f, 0.6f}, {1.1f, -0.3f}, look::kCyan, 0.2f);
    more->okBtn = look::Button(root, "OK", "OK", {2.2f, 0.7f}, {0, -1.5f}, look::kGreen);
    // The orders given above count from the panel's own zero, such as 2 for an icon card and 3 for
    // its art. The shift into the panel band therefore comes after the last child is made.
    look::RaiseOrders(root, screens::kPanelBand + 60);
    ui.RegisterScreen(screens::kMoreGames, root, ScreenKind::Panel);
    root->SetActive(false);
    return more;
}

}  // namespace game
