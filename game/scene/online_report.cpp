// The online part of the driver's state answer.
#include <cstdio>

#include "engine/net/http.h"
#include "engine/scene/game_object.h"
#include "game/online/backend_manager.h"
#include "game/online/sl_manager.h"
#include "engine/ui/label.h"
#include "game/scene/game_scene.h"
#include "game/ui/calendar.h"
#include "game/ui/leaderboard_content.h"
#include "game/ui/sl_leader_board.h"

namespace game {

using Json = nlohmann::ordered_json;

// Adds a single "online" object to out and leaves its other keys alone. The windows and the
// leaderboard are reached through instance pointers that may be null; the flags then stay false
// and the row list stays empty.
void DescribeOnline(Json& out) {
    Json o = Json::object();
    o["serverURL"] = BackendManager::serverURL;
    o["loggedIn"] = BackendManager::isLogedIn;
    o["userName"] = BackendManager::userName;
    o["activeStatus"] = BackendManager::activeStatus;
    o["installReward"] = BackendManager::installReward;
    o["dailyReward"] = BackendManager::dailyReward;
    o["requestsInFlight"] = eng::Http::inFlight();
    o["lastNotice"] = SL_Manager::lastNotice;
    bool shown = false;
    if (SL_Manager* sl = SL_Manager::instance)
        if (eng::GameObject* w = sl->noticeWindows.Get()) shown = w->activeInHierarchy();
    o["noticeShown"] = shown;
    Json lb = Json::object();
    bool open = false;
    if (SL_Manager* sl = SL_Manager::instance)
        if (eng::GameObject* w = sl->leaderboardWindows.Get()) {
            open = w->activeInHierarchy();
            // The search includes inactive children, so the month is reported even while the
            // calendar is hidden. Without a calendar both calendar keys are absent.
            if (Calendar* c = w->GetComponentInChildren<Calendar>(true)) {
                // Seven characters and the terminator just fit: year 2031 and month 4 give
                // "2031-04".
                char month[8];
                std::snprintf(month, sizeof month, "%04d-%02d", c->currentYear, c->currentMonth);
                lb["calendarMonth"] = month;
                lb["calendarTitle"] = c->monthAndYear ? c->monthAndYear->text : "";
            }
        }
    lb["open"] = open;
    lb["selectedDay"] = Calendar::selectedDay;
    Json rows = Json::array();
    int total = 0;
    if (SL_LeaderBoard* b = SL_LeaderBoard::instance)
        for (auto& r : b->leaderboardUI)
            if (LeaderboardContent* row = r.Get()) {
                // Counted before the placeholder test, so ten rows with three filled give a
                // rowCount of 10 and three entries in rows. A row without a rank label has an
                // empty rank and is still listed.
                ++total;
                const std::string rank = row->rankTxt ? row->rankTxt->text : "";
                if (rank == "--") continue;
                rows.push_back({rank, row->usernameTxt ? row->usernameTxt->text : "", row->scoreTxt ? row->scoreTxt->text : ""});
            }
    lb["rowCount"] = total;
    lb["rows"] = std::move(rows);  // the rows holding an entry: rank, player, score
    o["leaderboard"] = std::move(lb);
    out["online"] = std::move(o);
}

}  // namespace game
