// The level grid: the catalogue's buttons in a scrolling grid of four columns.
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/grid_layout.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_factory.h"
#include "engine/ui/ui_rect.h"
#include "game/core/game_core_manager.h"
#include "game/levels/level_grid.h"
#include "game/ui/menu_look.h"
#include "game/ui/menu_screens.h"
#include "game/ui/ui_manager.h"

namespace game {

using eng::Color;

eng::GameObject* BuildLevelGridScreen(UIManager& ui, eng::GameObject* canvas) {
    eng::GameObject* root = look::ScreenRoot(canvas, "LevelGrid");
    eng::GameObject* main = nullptr;
    look::SlidingPanel(root, &main, 10.f);
    look::Backdrop(main, look::kField);
    look::Text(main, "Title", "LEVELS", {3.4f, 0.6f}, 0.36f, {0, 4.3f}, look::kText, true);
    eng::Button* back = look::IconButton(main, "Back", "\u25C0", 0.7f, {-2.3f, 4.3f}, look::kBlue);
    eng::Label* stars = look::Text(main, "Stars", "\u2605 0", {1.6f, 0.5f}, 0.22f, {1.9f, 4.3f}, look::kGold, true);

    eng::ScrollView* scroll = eng::UIFactory::MakeScrollView(main, "Scroll", {5.3f, 8.3f}, {0, -0.7f});
    scroll->gameObject()->GetComponent<eng::Image>()->color = Color(0, 0, 0, 0);
    scroll->horizontal = false;
    auto* grid = scroll->content->gameObject()->GetComponent<eng::GridLayout>();
    grid->columns = 4;
    float w = 5.3f;
    grid->cellSize = {(w - 0.16f) * 0.25f, (w - 0.16f) * 0.25f};
    grid->padding = {0.08f, 0.08f, 0.08f, 0.08f};

    auto* view = root->AddComponent<LevelGrid>();
    view->scroll = scroll;
    view->grid = grid;
    view->starTotal = stars;
    view->backBtn = back;
    look::RaiseOrders(root, screens::kLevelGridBand);
    ui.RegisterScreen(screens::kLevelGrid, root);
    root->SetActive(false);
    return root;
}

}  // namespace game
