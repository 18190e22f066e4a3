// ServerProgress: the logged-in home of the values that follow the player's account (coins,
// the two reward counters, today's score). The online client installs one in
// GameStatistic::serverProgress; while the player is logged in GameStatistic reads and writes
// it instead of the key-value store.
#pragma once
#include <string>

namespace game {

class ServerProgress {
public:
    virtual ~ServerProgress() = default;
    virtual int coin() const = 0;
    virtual void SetCoin(int value) = 0;
    virtual int levelStatus() const = 0;
    virtual void SetLevelStatus(int value) = 0;
    virtual int hundredStatus() const = 0;
    virtual void SetHundredStatus(int value) = 0;
    // Today's highest score as the server keeps it: decimal text, empty when absent.
    virtual std::string todayScoreText() const = 0;
    virtual void SetTodayScoreText(const std::string& text) = 0;
    // Booster stock by Items value (tnt, laze, thunder, _100, bar) and the first-run gift flag.
    virtual int itemStock(int /*item*/) const { return 0; }
    virtual void SetItemStock(int /*item*/, int /*value*/) {}
    virtual int installReward() const { return 1; }
    virtual void SetInstallReward(int /*value*/) {}
    // The levels reached on the account, one record per level: record k describes catalogue
    // index k (unlocked) and its stars.
    virtual int unlockedLevelCount() const { return 0; }
    virtual int unlockedLevelStar(int /*k*/) const { return 0; }
    virtual void SetUnlockedLevelStar(int /*k*/, int /*star*/) {}
    virtual void AppendUnlockedLevel(int /*id*/, int /*star*/) {}
};

}  // namespace game
