// GetLeaderboard: asks the backend for a day's ranking (the leaderboard window's list, 100 rows)
// and for today's top three (the level result). The answer is kept in
// BackendManager::instance->boardRoot and handed to the interface (UIManager) to show.
#pragma once
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/hook.h"
#include "engine/time/routine.h"

namespace game {

class GetLeaderboard : public eng::Component {
public:
    static inline GetLeaderboard* intance = nullptr;
    // `date` "yyyy-MM-dd"; `reload` false opens the window with fresh rows, true refills them.
    void GetLeaderBoard(const std::string& date, bool reload);
    void Top3();
    // The address of a day's ranking (logged out, with the local zone's offset in hours).
    static std::string Query(const std::string& date);
    static std::string Today();

    void Awake() override { intance = this; }
    void Start() override;
    void OnDestroy() override;

private:
    eng::Routine Fetch(std::string date, bool top3, bool reload);
    eng::HookId gameOver_ = 0;
};

}  // namespace game
