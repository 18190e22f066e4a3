// Calendar: the leaderboard window's month grid (6 weeks of 7 days, weeks from Sunday) with the
// previous and next month buttons. A tapped day of the shown month reloads the leaderboard for
// that day. Grey: outside the month; white: a day; green: today and the chosen day.
#pragma once
#include <string>
#include <vector>

#include "engine/render/render_context.h"
#include "engine/scene/component.h"
#include "engine/scene/hook.h"
#include "engine/scene/scene.h"

namespace eng {
class Button;
class Label;
}  // namespace eng

namespace game {

class Calendar : public eng::Component {
public:
    struct Day {
        int dayNum = 0;  // 0-based day of the month; outside the month below 0 or past its end
        eng::Color dayColor;
        eng::ObjectRef obj;
        Day(int day, eng::Color color, eng::GameObject* cell);
        void UpdateColor(eng::Color newColor);
        void UpdateDay(int newDayNum);
    };

    static inline const eng::Color kGrey = eng::Color(0.35f, 0.38f, 0.5f, 1);
    static inline const eng::Color kWhite = eng::Color(1, 1, 1, 1);
    static inline const eng::Color kGreen = eng::Color::Hex(0x2fd07a);

    std::vector<Day> days;
    eng::ObjectRef weeks[6];
    eng::Ref<eng::Label> monthAndYear;
    int currentYear = 1970, currentMonth = 1;  // the shown month (its first day at 00:00)
    eng::Ref<eng::Button> preMonthBtn, nextMonthBtn;
    std::vector<eng::Ref<eng::Button>> allButton;

    static inline eng::Hook<eng::Label*, std::vector<eng::Ref<eng::Button>>*> actionOnSelectDay;
    static inline std::string selectedDay;

    void UpdateCalendar(int year, int month);
    void UpdateMonth(int dir);
    static int GetMonthStartDay(int year, int month);
    static int GetTotalNumberOfDays(int year, int month);
    void OnSelectDay(eng::Label* txt, std::vector<eng::Ref<eng::Button>>* buttons);

    void Awake() override { instance_ = this; }
    void Start() override;
    void OnDestroy() override;
    ~Calendar() override;

private:
    static inline Calendar* instance_ = nullptr;
    eng::HookId select_ = 0;
    bool started_ = false;
};

}  // namespace game
