/*
 * Fills and empties the leaderboard list and picks the hint above it from the log-in state.
 * SpawnUI adds to the rows already there, so a fresh list needs ClearUI first.
 */
#include "game/ui/sl_leader_board.h"

#include "engine/input/input.h"
#include "engine/scene/game_object.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_view.h"
#include "game/online/backend_manager.h"
#include "game/ui/leaderboard_content.h"

namespace game {

void SL_LeaderBoard::SpawnUI(int total) {
    eng::GameObject* holder = contentHolder.Get();
    if (!holder || !content) return;
    for (int i = 0; i < total; ++i) {
        LeaderboardContent* row = content(holder);
        // A maker that returns null costs just that row, so leaderboardUI can end up shorter than
        // total.
        if (!row) continue;
        row->gameObject()->SetActive(true);
        leaderboardUI.push_back(row);
        // True once, after the 100th pass (i = 99); shorter lists get only the scroll below.
        if (i + 1 == 100) ScrollToTop();
    }
    ScrollToTop();
}

void SL_LeaderBoard::ClearUI() {
    for (auto& r : leaderboardUI)
        if (LeaderboardContent* row = r.Get()) scene()->Destroy(row->gameObject());
    leaderboardUI.clear();
}

void SL_LeaderBoard::ScrollToTop() {
    if (eng::ScrollView* s = leaderBoardScroll.Get()) s->SetNormalizedPosition({0, 1});
}

void SL_LeaderBoard::OnEnable() {
    eng::Label* hint = noticeTxt.Get();
    if (!hint) return;
    // Off first, so a hint from an earlier showing does not stay for a player who is now logged in
    // and activated.
    hint->gameObject()->SetActive(false);
    if (BackendManager::isLogedIn && BackendManager::activeStatus == 0) {
        hint->text = "Active your account to share your score !!!";
        hint->gameObject()->SetActive(true);
    } else if (!BackendManager::isLogedIn) {
        hint->text = "Login and play to win valueable reward !!!";
        hint->gameObject()->SetActive(true);
    }
}

void SL_LeaderBoard::Update() {
    if (eng::Input::GetMouseButtonDown(1)) ScrollToTop();
}

}  // namespace game
