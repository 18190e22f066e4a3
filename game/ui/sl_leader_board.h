// SL_LeaderBoard: the leaderboard window's list: builds the rows (SpawnUI) under `contentHolder`
// from the row maker, clears them, shows the hint for logged-out and not activated players each
// time the window is shown, and scrolls to the top on a press of the secondary button.
#pragma once
#include <functional>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/scene.h"

namespace eng {
class Label;
class ScrollView;
class GameObject;
}  // namespace eng

namespace game {

class LeaderboardContent;

class SL_LeaderBoard : public eng::Component {
public:
    static inline SL_LeaderBoard* instance = nullptr;

    // Builds one row under the given parent (the row template).
    std::function<LeaderboardContent*(eng::GameObject*)> content;
    eng::ObjectRef contentHolder;
    std::vector<eng::Ref<LeaderboardContent>> leaderboardUI;
    eng::Ref<eng::ScrollView> leaderBoardScroll;
    eng::Ref<eng::Label> noticeTxt;

    void SpawnUI(int total);
    void ClearUI();
    void ScrollToTop();

    void Awake() override { instance = this; }
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override {
        if (instance == this) instance = nullptr;
    }
    ~SL_LeaderBoard() override {
        if (instance == this) instance = nullptr;
    }
};

}  // namespace game
