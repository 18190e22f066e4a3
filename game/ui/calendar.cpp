/*
 * Fills a fixed grid of cells with a month and turns a tap on a day into a leaderboard request.
 * The first UpdateCalendar creates the Day entries, whose constructor hooks up the cell buttons
 * through `instance_`, so Awake has to run before Start. Later calls just recolour and renumber
 * the same cells. A tap goes from the cell's button through the static `actionOnSelectDay` to
 * OnSelectDay, which stores the date and asks the board for it.
 */
#include "game/ui/calendar.h"

#include <cstdio>

#include "engine/platform/clock.h"
#include "engine/scene/game_object.h"
#include "engine/scene/static_reset.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "game/online/get_leaderboard.h"

namespace game {

ENG_STATIC_RESET({
    Calendar::actionOnSelectDay.Clear();
    Calendar::selectedDay.clear();
});

namespace {

const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                               "July",    "August",   "September", "October", "November", "December"};

// The cell's image (its first child) and the image's label (the image's first child).
eng::Image* CellImage(eng::GameObject* cell) {
    if (!cell || cell->transform()->childCount() == 0) return nullptr;
    return cell->transform()->GetChild(0)->gameObject()->GetComponent<eng::Image>();
}
eng::Label* CellLabel(eng::GameObject* cell) {
    eng::Image* img = CellImage(cell);
    if (!img || img->transform()->childCount() == 0) return nullptr;
    return img->transform()->GetChild(0)->gameObject()->GetComponent<eng::Label>();
}

// Exact comparison works because the cells' colours are copies of the constants, not computed
// values.
bool Same(eng::Color a, eng::Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

}  // namespace

Calendar::Day::Day(int day, eng::Color color, eng::GameObject* cell) : dayNum(day), dayColor(color), obj(cell) {
    if (Calendar* c = Calendar::instance_) {
        if (auto* b = cell->GetComponent<eng::Button>()) {
            c->allButton.push_back(b);
            // The handler keeps a reference it can test, so a click does nothing once the cell is
            // gone.
            eng::ObjectRef ref(cell);
            b->onClick.Subscribe([ref, c] {
                if (eng::GameObject* g = ref.Get()) Calendar::actionOnSelectDay.Invoke(CellLabel(g), &c->allButton);
            });
        }
    }
    // The colour goes first: UpdateDay reads `dayColor` to decide whether the cell shows a number.
    UpdateColor(dayColor);
    UpdateDay(day);
}

void Calendar::Day::UpdateColor(eng::Color newColor) {
    if (eng::Image* img = CellImage(obj.Get())) img->color = newColor;
    dayColor = newColor;
}

void Calendar::Day::UpdateDay(int newDayNum) {
    dayNum = newDayNum;
    eng::Label* l = CellLabel(obj.Get());
    if (!l) return;
    // Grey cells get an empty text, which OnSelectDay later takes as "not a day". `dayNum` counts
    // from 0, hence the + 1.
    l->text = (Same(dayColor, kWhite) || Same(dayColor, kGreen)) ? std::to_string(dayNum + 1) : std::string();
}

int Calendar::GetMonthStartDay(int year, int month) {
    // Sakamoto's method: Sunday = 0.
    static const int t[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    // January and February count as months of the year before, which puts the leap day at the end
    // of the counted year. For March 2024: 2024 + 506 - 20 + 5 + 2 + 1 = 2518, and 2518 % 7 = 5, a
    // Friday.
    int y = month < 3 ? year - 1 : year;
    return (y + y / 4 - y / 100 + y / 400 + t[month - 1] + 1) % 7;
}

int Calendar::GetTotalNumberOfDays(int year, int month) {
    static const int len[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Century years are leap only when divisible by 400: 2000 has a 29 February, 1900 has none.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : len[month - 1];
}

void Calendar::UpdateCalendar(int year, int month) {
    currentYear = year;
    currentMonth = month;
    if (eng::Label* t = monthAndYear.Get()) t->text = std::string(kMonths[month - 1]) + " " + std::to_string(year);
    const int first = GetMonthStartDay(year, month), length = GetTotalNumberOfDays(year, month);
    // Cell c holds day c - first, counted from 0. In March 2024 `first` is 5 and `length` 31, so
    // cells 5 to 35 are white and the rest grey.
    auto colorOf = [&](int c) { return c < first || c - first >= length ? kGrey : kWhite; };
    // The entries are built once: building them again would subscribe each button a second time.
    // The other branch takes an index in `days` as the position in the grid.
    if (days.empty()) {
        for (int w = 0; w < 6; ++w)
            for (int i = 0; i < 7; ++i) {
                eng::GameObject* week = weeks[w].Get();
                if (!week || week->transform()->childCount() <= i) continue;
                const int c = w * 7 + i;
                days.emplace_back(c - first, colorOf(c), week->transform()->GetChild(i)->gameObject());
            }
    } else {
        for (int c = 0; c < static_cast<int>(days.size()); ++c) {
            days[c].UpdateColor(colorOf(c));
            days[c].UpdateDay(c - first);
        }
    }
    const eng::LocalDateTime now = eng::Clock::Now();
    if (now.year == year && now.month == month) {
        // 15 March 2024 lands on cell 15 + 5 - 1 = 19.
        const int today = now.day + first - 1;
        if (today >= 0 && today < static_cast<int>(days.size())) days[today].UpdateColor(kGreen);
    }
}

void Calendar::UpdateMonth(int dir) {
    // Just the sign of `dir` counts, and 0 goes forward. December plus one gives 13, which becomes
    // month 1 of the next year.
    int y = currentYear, m = currentMonth + (dir < 0 ? -1 : 1);
    if (m < 1) m = 12, --y;
    if (m > 12) m = 1, ++y;
    UpdateCalendar(y, m);
}

void Calendar::OnSelectDay(eng::Label* txt, std::vector<eng::Ref<eng::Button>>* buttons) {
    if (!txt || txt->text.empty()) return;
    const int day = std::atoi(txt->text.c_str());
    char text[16];
    // Padded with zeros to the form 2024-03-07; the day comes from the label, the year and month
    // from the page shown.
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", currentYear, currentMonth, day);
    selectedDay = text;
    if (buttons)
        for (auto& b : *buttons) {
            eng::Button* btn = b.Get();
            if (!btn) continue;
            eng::Label* l = CellLabel(btn->gameObject());
            eng::Image* img = CellImage(btn->gameObject());
            if (!l || !img) continue;
            // Matching by text is enough, since a day number appears once in the grid and blank
            // cells were turned away above.
            img->color = l->text == txt->text ? kGreen : l->text.empty() ? kGrey : kWhite;
        }
    if (GetLeaderboard* board = GetLeaderboard::intance) board->GetLeaderBoard(selectedDay, true);
}

void Calendar::Start() {
    // A repeated Start would subscribe the handlers twice, and one tap would then skip two months.
    if (started_) return;
    started_ = true;
    const eng::LocalDateTime now = eng::Clock::Now();
    UpdateCalendar(now.year, now.month);
    if (eng::Button* b = preMonthBtn.Get()) b->onClick.Subscribe([this] { UpdateMonth(-1); });
    if (eng::Button* b = nextMonthBtn.Get()) b->onClick.Subscribe([this] { UpdateMonth(1); });
    select_ = actionOnSelectDay.Subscribe([this](eng::Label* t, std::vector<eng::Ref<eng::Button>>* b) { OnSelectDay(t, b); });
}

void Calendar::OnDestroy() {
    actionOnSelectDay.Unsubscribe(select_);
    select_ = 0;
    if (instance_ == this) instance_ = nullptr;
}

Calendar::~Calendar() {
    // Covers a calendar destroyed without OnDestroy: the static hook outlives it and would keep
    // calling a dead `this`. After OnDestroy `select_` is 0 and this is skipped.
    if (select_) actionOnSelectDay.Unsubscribe(select_);
    if (instance_ == this) instance_ = nullptr;
}

}  // namespace game
