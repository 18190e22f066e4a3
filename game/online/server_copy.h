// ServerCopy: the player's progress as the server keeps it, in memory while logged in
// (BackendManager::instance->allData and today's score of the login record). GameStatistic, the
// boosters and the level catalogue read and change it instead of the key-value store; UpdateData
// sends it.
#pragma once
#include "game/core/server_progress.h"

namespace game {

class ServerCopy : public ServerProgress {
public:
    int coin() const override;
    void SetCoin(int value) override;
    int levelStatus() const override;
    void SetLevelStatus(int value) override;
    int hundredStatus() const override;
    void SetHundredStatus(int value) override;
    std::string todayScoreText() const override;
    void SetTodayScoreText(const std::string& text) override;
    int itemStock(int item) const override;
    void SetItemStock(int item, int value) override;
    int installReward() const override;
    void SetInstallReward(int value) override;
    int unlockedLevelCount() const override;
    int unlockedLevelStar(int k) const override;
    void SetUnlockedLevelStar(int k, int star) override;
    void AppendUnlockedLevel(int id, int star) override;
};

}  // namespace game
