// The ball-skin shop: a scrolling grid of two columns of skins, the coins and a back button.
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/grid_layout.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_factory.h"
#include "engine/ui/ui_rect.h"
#include "game/shop/shop_button_ui.h"
#include "game/shop/shop_manager.h"
#include "game/shop/skin_painter.h"
#include "game/ui/button_base.h"
#include "game/ui/menu_look.h"
#include "game/ui/menu_toast.h"
#include "game/ui/menu_screens.h"
#include "game/ui/ui_manager.h"

namespace game {

using eng::Color;
using eng::SpriteShape;
using eng::Vec2;

namespace {

// Added by hand to the cells' orders: they are built in ShopManager::Start, after RaiseOrders has
// gone over the rest of the screen.
constexpr int kBand = screens::kShopBand;

// One skin's cell: a card with the skin's picture, its name and a caption.
eng::Template SkinButtonTemplate() {
    // ShopManager::CreatButton runs this on an inactive object, once per skin. It adds the parts
    // from back to front, with orders from kBand + 2 for the press area to kBand + 8 for the
    // lock's body and the badge text.
    return {"ShopButton", [](eng::GameObject* go) {
                eng::Scene* scene = go->scene();
                go->AddComponent<eng::UIRect>(Vec2{2.5f, 1.7f});
                // The card is drawn inside the cell with a margin; the cell takes the press.
                auto* hit = go->AddComponent<eng::Image>(Color(0, 0, 0, 0));
                hit->sortingOrder = kBand + 2;
                auto* button = go->AddComponent<eng::Button>();
                go->AddComponent<ButtonBase>();
                // Card and picture refuse raycasts, so a press falls through to the clear image on
                // the cell itself, where the button is.
                look::Card(go, "Card", {2.4f, 1.6f}, {}, look::kCard, kBand + 3)->raycastTarget = false;
                look::Shape(go, "Disc", SpriteShape::Circle, {1.0f, 1.0f}, {0, 0.25f}, Color::Hex(0x0b1026),
                            kBand + 4);

                eng::GameObject* pic = scene->CreateObject("Picture", go);
                pic->transform()->SetLocalPosition({0, 0.25f, 0});
                auto* img = pic->AddComponent<eng::Image>();
                // SkinPainter takes this as its base size and scales the skin's layers from it, so
                // it must be set before the first paint.
                img->size = {0.62f, 0.62f};
                img->raycastTarget = false;
                img->sortingOrder = kBand + 5;
                auto* painter = pic->AddComponent<SkinPainter>();
                painter->body = img;
                // A skin of 0 or more makes the painter fixed: it does not subscribe to the
                // selection, so choosing another ball leaves this picture alone.
                painter->skin = 0;

                eng::Label* name = look::Text(go, "Name", "", {2.3f, 0.3f}, 0.14f, {0, -0.42f}, look::kText,
                                              true, kBand + 6);
                eng::Label* caption = look::Text(go, "Caption", "", {2.3f, 0.3f}, 0.11f, {0, -0.65f},
                                                 look::kMuted, false, kBand + 6);
                // The lock, like the mark below, hangs under one empty object, so ShopButtonUI can
                // show or hide the whole of it through one reference.
                eng::GameObject* lock = scene->CreateObject("Lock", go);
                lock->transform()->SetLocalPosition({0.85f, 0.5f, 0});
                look::Shape(lock, "Shackle", SpriteShape::Circle, {0.22f, 0.24f}, {0, 0.09f}, look::kMuted,
                            kBand + 7, 0.22f);
                // The body is drawn over the lower part of the shackle: its top is at -0.04 + 0.11
                // = 0.07, while the ring reaches down to 0.09 - 0.12 = -0.03.
                look::Shape(lock, "Body", SpriteShape::RoundedSquare, {0.3f, 0.22f}, {0, -0.04f}, look::kMuted,
                            kBand + 8);
                eng::GameObject* mark = scene->CreateObject("InUse", go);
                mark->transform()->SetLocalPosition({0.72f, 0.55f, 0});
                look::Card(mark, "Badge", {0.8f, 0.3f}, {}, look::kGreen, kBand + 7)->raycastTarget = false;
                look::Text(mark, "Text", "IN USE", {0.8f, 0.3f}, 0.1f, {}, look::kText, true, kBand + 8);

                // Comes last because it is given the parts made above; itemData is filled in later
                // by CreatButton.
                auto* ui = go->AddComponent<ShopButtonUI>();
                ui->spriteRenderer = img;
                ui->picture = painter;
                ui->button = button;
                ui->noticeTxt = caption;
                ui->nameTxt = name;
                ui->lockIcon = lock;
                ui->selectedMark = mark;
            }};
}

}  // namespace

ShopManager* BuildShopScreen(UIManager& ui, eng::GameObject* canvas) {
    eng::GameObject* root = look::ScreenRoot(canvas, "ShopMenu");
    eng::GameObject* main = nullptr;
    UIAnimationFlyIn* fly = look::SlidingPanel(root, &main);
    look::Backdrop(main, look::kField);
    look::Text(main, "Title", "BALL SHOP", {3.4f, 0.6f}, 0.34f, {0, 4.3f}, look::kText, true);
    eng::Button* back = look::IconButton(main, "Back", "\u25C0", 0.7f, {-2.3f, 4.3f}, look::kBlue);
    eng::Label* coins = look::CoinChip(main, "Coins", {1.85f, 3.55f});
    eng::Button* tab = look::Button(main, "BallsTab", "BALLS", {1.8f, 0.5f}, {-1.6f, 3.55f}, look::kPink, 0.2f);

    eng::GameObject* container = root->scene()->CreateObject("Balls", main);
    // Fits between the top row and the hint: 7.6 high around -0.7 runs from 3.1 down to -4.5, the
    // tab ends at 3.3 and the hint starts near -4.55.
    eng::ScrollView* scroll = eng::UIFactory::MakeScrollView(container, "Scroll", {5.3f, 7.6f}, {0, -0.7f});
    scroll->gameObject()->GetComponent<eng::Image>()->color = Color(0, 0, 0, 0);
    scroll->horizontal = false;
    eng::GameObject* content = scroll->content->gameObject();
    auto* grid = content->GetComponent<eng::GridLayout>();
    // Two columns without spacing match the cell width of half the holder that ShopManager::Start
    // works out; change them together.
    grid->columns = 2;
    grid->spacing = {0, 0};
    look::Text(main, "Hint", "Watch a video to unlock a ball. Tap an unlocked ball to use it.",
               {5.2f, 0.35f}, 0.12f, {0, -4.72f}, look::kMuted);

    // The fields are filled right after the component is added, since its Start reads them to
    // build the grid.
    auto* shop = root->AddComponent<ShopManager>();
    shop->itemDatas = ShopItemDatas();
    shop->shopButtonTemplate = SkinButtonTemplate();
    shop->contentHolder = grid;
    shop->scroll = scroll;
    shop->coinTxt = coins;
    shop->ballBtnTab = tab;
    shop->backBtn = back;
    // The single container is index 0, the one that Start and the tab ask ActiveShopContainer for.
    shop->shopContainer = {container};
    shop->anim = fly;
    shop->toast = MenuToast::Build(main, -3.9f);
    look::RaiseOrders(root, kBand);
    ui.RegisterScreen(UIManager::kShopMenu, root);
    // With this set, ShopManager::CloseShop goes through the UIManager and does not reach its own
    // slide-out. The manager is looked up at the time of the call, so nothing is captured that
    // could go stale.
    ShopManager::closeShop = [] {
        if (UIManager::instance) UIManager::instance->Shop(false);
    };
    return shop;
}

}  // namespace game
