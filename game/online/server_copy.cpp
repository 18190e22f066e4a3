/*
 * Implements the progress interface on top of the records held by BackendManager. Calls look the
 * record up afresh, so a replaced record or a missing manager is noticed at once; without a
 * manager, reads from the records give zero or empty text and writes to them are dropped.
 */
#include "game/online/server_copy.h"

#include "game/online/backend_manager.h"

namespace game {
namespace {

// The pointer is valid only while that manager lives, so use it within the call and don't store
// it.
UserItemData* Data() { return BackendManager::instance ? &BackendManager::instance->allData : nullptr; }

// Translates an item number into the matching counter, so reading and writing share one table.
// Numbers outside 0 to 4 give null, which itemStock turns into 0 and SetItemStock ignores.
std::int32_t* Stock(UserItemData& d, int item) {
    switch (item) {
        case 0: return &d.tnt;
        case 1: return &d.laze;
        case 2: return &d.thunder;
        case 3: return &d._100;
        case 4: return &d.bar;
        default: return nullptr;
    }
}

}  // namespace

int ServerCopy::coin() const { return Data() ? Data()->coin : 0; }
void ServerCopy::SetCoin(int value) {
    if (auto* d = Data()) d->coin = value;
}
int ServerCopy::levelStatus() const { return Data() ? Data()->levelStatus : 0; }
void ServerCopy::SetLevelStatus(int value) {
    if (auto* d = Data()) d->levelStatus = value;
}
int ServerCopy::hundredStatus() const { return Data() ? Data()->_100status : 0; }
void ServerCopy::SetHundredStatus(int value) {
    if (auto* d = Data()) d->_100status = value;
}
// Today's score belongs to the login record, not to allData, so loading new item data leaves it
// unchanged.
std::string ServerCopy::todayScoreText() const {
    return BackendManager::instance ? BackendManager::instance->sesionData.data.user.today_highest_score.score : "";
}
void ServerCopy::SetTodayScoreText(const std::string& text) {
    if (BackendManager::instance) BackendManager::instance->sesionData.data.user.today_highest_score.score = text;
}
int ServerCopy::itemStock(int item) const {
    auto* d = Data();
    auto* stock = d ? Stock(*d, item) : nullptr;
    return stock ? *stock : 0;
}
void ServerCopy::SetItemStock(int item, int value) {
    auto* d = Data();
    if (auto* stock = d ? Stock(*d, item) : nullptr) *stock = value;
}
// The gift state is a static field of BackendManager, so unlike the values above it can be read
// and written without an instance.
int ServerCopy::installReward() const { return BackendManager::installReward; }
void ServerCopy::SetInstallReward(int value) { BackendManager::installReward = value; }
int ServerCopy::unlockedLevelCount() const {
    return Data() ? static_cast<int>(Data()->allUnlockedLevel.size()) : 0;
}
// k is a position in the list, not a level id. With 3 unlocked levels 0 to 2 are valid; -1 and 3
// return 0. The sign is tested before the cast, which would turn -1 into a huge index.
int ServerCopy::unlockedLevelStar(int k) const {
    auto* d = Data();
    if (!d || k < 0 || k >= static_cast<int>(d->allUnlockedLevel.size())) return 0;
    return d->allUnlockedLevel[static_cast<size_t>(k)].star;
}
void ServerCopy::SetUnlockedLevelStar(int k, int star) {
    auto* d = Data();
    if (!d || k < 0 || k >= static_cast<int>(d->allUnlockedLevel.size())) return;
    d->allUnlockedLevel[static_cast<size_t>(k)].star = star;
}
// The new entry goes to the end, which makes it the one at unlockedLevelCount() - 1. Duplicate ids
// are not filtered out.
void ServerCopy::AppendUnlockedLevel(int id, int star) {
    if (auto* d = Data()) d->allUnlockedLevel.push_back(AllUnlockedLevel{id, star});
}

}  // namespace game
