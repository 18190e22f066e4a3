// The leaderboard window ("LeaderBoard_HAS" of the account overlay): the day's month calendar
// above a scrolling list of 100 rows (rank, prize, player, score) and the hint for guests.
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/grid_layout.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_factory.h"
#include "engine/ui/ui_rect.h"
#include "game/online/sl_manager.h"
#include "game/ui/calendar.h"
#include "game/ui/leaderboard_content.h"
#include "game/ui/menu_look.h"
#include "game/ui/menu_screens.h"
#include "game/ui/sl_leader_board.h"
#include "game/ui/ui_manager.h"

namespace game {

using eng::Color;
using eng::SpriteShape;
using eng::Vec2;

namespace {

// Size of one row. The scroll view's width and the grid's cells are built from the same two
// numbers, so a row fills its cell exactly.
constexpr float kRowW = 4.9f, kRowH = 0.5f;

// A prize mark: a coloured disc with a glyph.
eng::GameObject* Prize(eng::GameObject* row, const std::string& name, const std::string& glyph, Color color) {
    eng::Image* disc = look::Shape(row, name, SpriteShape::Circle, {0.34f, 0.34f}, {-1.72f, 0}, color, 3);
    look::Text(disc->gameObject(), "Glyph", glyph, {0.34f, 0.34f}, 0.15f, {}, look::kText, true, 4);
    // Starts hidden. The three marks of a row sit on the same spot, so at most one should be
    // switched on at a time or they cover each other.
    disc->gameObject()->SetActive(false);
    return disc->gameObject();
}

// Builds one row under the holder and fills the component's references, so later code can reach
// the parts without searching the children. Within the row the orders go from 1 for the background
// to 4 for the texts, and RaiseOrders comes last, when the whole row exists.
LeaderboardContent* MakeRow(eng::GameObject* holder, int band) {
    eng::GameObject* row = holder->scene()->CreateObject("Row", holder);
    row->AddComponent<eng::UIRect>(Vec2{kRowW, kRowH});
    auto* c = row->AddComponent<LeaderboardContent>();
    // The two alternating colours are only stored here; the background itself starts in kCard.
    c->color1 = Color::Hex(0x1f2a5c);
    c->color2 = Color::Hex(0x16204a);
    eng::Image* bg = look::Shape(row, "Background", SpriteShape::RoundedSquare, {kRowW - 0.1f, kRowH - 0.06f}, {},
                                 look::kCard, 1);
    c->bgImage = bg;
    c->rankImage = look::Shape(row, "RankBack", SpriteShape::Circle, {0.4f, 0.4f}, {-2.2f, 0},
                               Color(0, 0, 0, 0.3f), 2);
    c->rankTxt = look::Text(row, "Rank", "--", {0.5f, 0.4f}, 0.15f, {-2.2f, 0}, look::kGold, true, 4);
    c->paypalIcon = Prize(row, "PaypalIcon", "P", look::kBlue);
    c->dollarIcon = Prize(row, "DollarIcon", "$", look::kGreen);
    c->levelUpIcon = Prize(row, "LevelUpIcon", "\u25B2", look::kPurple);
    eng::Label* name = look::Text(row, "User", "--", {2.3f, 0.4f}, 0.16f, {-0.2f, 0}, look::kText, false, 4);
    // The box is 2.3 wide around x -0.2, so left-aligned names start at -1.35, just right of the
    // prize disc, which ends at -1.55.
    name->align = eng::TextAlign::Left;
    c->usernameTxt = name;
    eng::Label* score = look::Text(row, "Score", "--", {1.2f, 0.4f}, 0.17f, {1.75f, 0}, look::kText, true, 4);
    score->align = eng::TextAlign::Right;
    c->scoreTxt = score;
    look::RaiseOrders(row, band);
    return c;
}

}  // namespace

// Builds the whole window under the overlay and returns its root. The visible parts hang under the
// sliding panel's main object, while SL_LeaderBoard sits on the root and gets references to the
// hint, the list and a row factory.
eng::GameObject* BuildLeaderboardWindow(eng::GameObject* overlay, int band) {
    eng::Scene* scene = overlay->scene();
    eng::GameObject* root = look::ScreenRoot(overlay, "LeaderBoard_HAS");
    eng::GameObject* main = nullptr;
    look::SlidingPanel(root, &main);
    look::Backdrop(main, look::kField);
    look::Text(main, "Title", "LEADERBOARD", {4.0f, 0.6f}, 0.34f, {0, 4.3f}, look::kText, true);
    eng::Button* back = look::IconButton(main, "Back", "\u2715", 0.56f, {2.3f, 4.3f}, look::kGrey);

    // The calendar: the month and its arrows, the weekdays, 6 weeks of 7 day cells.
    eng::GameObject* cal = scene->CreateObject("Calendar", main);
    cal->AddComponent<eng::UIRect>(Vec2{5.2f, 3.7f});
    cal->transform()->SetLocalPosition({0, 2.1f, 0});
    look::Card(cal, "Card", {5.3f, 3.75f}, {0, 0}, look::kCard);
    auto* calendar = cal->AddComponent<Calendar>();
    calendar->monthAndYear = look::Text(cal, "MonthAndYear", "", {3.0f, 0.4f}, 0.2f, {0, 1.55f}, look::kText, true);
    calendar->preMonthBtn = look::IconButton(cal, "PreMonth", "\u25C0", 0.42f, {-2.2f, 1.55f}, look::kBlue);
    calendar->nextMonthBtn = look::IconButton(cal, "NextMonth", "\u25B6", 0.42f, {2.2f, 1.55f}, look::kBlue);
    const char* names[] = {"Su", "Mo", "Tu", "We", "Th", "Fr", "Sa"};
    constexpr float kCell = 0.68f, kCellH = 0.4f;
    for (int i = 0; i < 7; ++i)
        look::Text(cal, std::string("Weekday ") + names[i], names[i], {kCell, 0.3f}, 0.12f,
                   {(i - 3) * kCell, 1.15f}, look::kMuted, true);
    // Six weeks are needed: a 31-day month that begins on a Saturday takes 6 empty cells plus 31
    // days, 37 in all, and five weeks hold only 35.
    for (int w = 0; w < 6; ++w) {
        eng::GameObject* week = scene->CreateObject("Week" + std::to_string(w + 1), cal);
        // Rows are 0.46 apart: the first lies at y 0.82 and the sixth at 0.82 - 5 * 0.46 = -1.48.
        week->transform()->SetLocalPosition({0, 0.82f - w * (kCellH + 0.06f), 0});
        for (int i = 0; i < 7; ++i) {
            eng::GameObject* cell = scene->CreateObject("Day" + std::to_string(i + 1), week);
            cell->transform()->SetLocalPosition({(i - 3) * kCell, 0, 0});
            cell->AddComponent<eng::UIRect>(Vec2{kCell - 0.06f, kCellH});
            // A fully transparent image serves as the click area of the day, so the button has a
            // target as large as the cell whatever the coloured square inside it looks like.
            eng::Image* hit = cell->AddComponent<eng::Image>(Color(0, 0, 0, 0));
            hit->sortingOrder = 2;
            cell->AddComponent<eng::Button>()->targetGraphic = hit;
            eng::Image* img = look::Shape(cell, "Image", SpriteShape::RoundedSquare, {kCell - 0.08f, kCellH - 0.04f},
                                          {}, Calendar::kWhite, 3);
            eng::Label* l = look::Text(img->gameObject(), "Text", "", {kCell, kCellH}, 0.15f, {}, look::kField, true, 4);
            (void)l;
        }
        // The index is the week's place from top to bottom, the same order in which the rows are
        // laid out.
        calendar->weeks[w] = week;
    }

    // The list.
    auto* board = root->AddComponent<SL_LeaderBoard>();
    // The hint fits the gap between the calendar card, which ends at y 0.225, and the list, which
    // starts at -0.25. Moving either one needs a check of this line.
    eng::Label* hint = look::Text(main, "NoticeTxt", "", {5.0f, 0.35f}, 0.15f, {0, -0.0f}, look::kOrange, true);
    board->noticeTxt = hint;
    eng::ScrollView* scroll = eng::UIFactory::MakeScrollView(main, "Scroll", {kRowW, 4.3f}, {0, -2.4f});
    if (auto* img = scroll->gameObject()->GetComponent<eng::Image>()) {
        img->color = Color(0, 0, 0, 0.25f);
        img->sortingOrder = 1;
    }
    eng::GameObject* holder = scroll->content->gameObject();
    if (auto* grid = holder->GetComponent<eng::GridLayout>()) grid->cellSize = {kRowW, kRowH};
    board->contentHolder = holder;
    board->leaderBoardScroll = scroll;
    const int rowBand = band;
    // The board gets a factory, not finished rows: each call makes one row under the given parent.
    // The band is captured by value because the closure outlives this function.
    board->content = [rowBand](eng::GameObject* parent) { return MakeRow(parent, rowBand); };

    eng::ObjectRef ref(root);
    // The click holds an ObjectRef and not a raw pointer to the root. The board is looked up
    // through its static instance at click time and skipped when there is none.
    back->onClick.Subscribe([ref] {
        SL_Manager::Close(ref);
        if (SL_LeaderBoard* b = SL_LeaderBoard::instance) b->ClearUI();
    });
    return root;
}

}  // namespace game
