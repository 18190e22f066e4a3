/*
 * Holds the session with the backend and passes server records to the rest of the game. Awake
 * publishes the instance, prepares the default record and server address, and lends the in-memory
 * server copy to GameStatistic; Start connects the window handling to the log-in and registration
 * hooks. Flow components hand in answers through the static setters, which store them and, for
 * item data, raise hooks. OnDestroy and the destructor take back the published pointers.
 */
#include "game/online/backend_manager.h"

#include "engine/platform/log.h"
#include "engine/platform/settings.h"
#include "engine/scene/game_object.h"
#include "engine/scene/static_reset.h"
#include "game/core/game_statistic.h"
#include "game/online/backend_request.h"
#include "game/online/server_copy.h"
#include "game/online/sl_manager.h"
#include "game/ui/ui_animation_fly_in.h"

namespace game {

BackendManager* BackendManager::instance = nullptr;
std::string BackendManager::serverURL;
bool BackendManager::isLogedIn = false;
std::string BackendManager::userToken;
std::string BackendManager::userName;
std::int32_t BackendManager::activeStatus = 0;
std::int32_t BackendManager::installReward = 0;
std::int32_t BackendManager::dailyReward = 0;
eng::Hook<> BackendManager::ActionOnLoginDone;
eng::Hook<> BackendManager::ActionOnRegisterSuccesd;
eng::Hook<> BackendManager::ActionOnLogOut;
eng::Hook<> BackendManager::ActionOnActiveDone;
eng::Hook<> BackendManager::ActionOnAllDataLoaded;
eng::Hook<> BackendManager::ActionOnCreatDefaultData;
eng::Hook<> BackendManager::ActionOnReciverRegisterReward;
eng::Hook<> BackendManager::ActionOnReciverDailyReward;
eng::Hook<> BackendManager::ActionUpdateDataToServer;
eng::Hook<> BackendManager::ActionOnGameOver;

ENG_STATIC_RESET({
    BackendManager::instance = nullptr;
    BackendManager::serverURL.clear();
    BackendManager::isLogedIn = false;
    BackendManager::userToken.clear();
    BackendManager::userName.clear();
    BackendManager::activeStatus = 0;
    BackendManager::installReward = 0;
    BackendManager::dailyReward = 0;
    for (auto* hook : {&BackendManager::ActionOnLoginDone, &BackendManager::ActionOnRegisterSuccesd,
                       &BackendManager::ActionOnLogOut, &BackendManager::ActionOnActiveDone,
                       &BackendManager::ActionOnAllDataLoaded, &BackendManager::ActionOnCreatDefaultData,
                       &BackendManager::ActionOnReciverRegisterReward, &BackendManager::ActionOnReciverDailyReward,
                       &BackendManager::ActionUpdateDataToServer, &BackendManager::ActionOnGameOver})
        hook->Clear();
});

bool BackendManager::userData(const std::string& loginAnswer) {
    // Parsing comes before any assignment, so a rejected text leaves the current session
    // untouched.
    auto root = WireRecords::ReadRoot(loginAnswer);
    if (!root) return false;
    const User& user = root->data.user;
    userToken = user.token;
    userName = user.username;
    activeStatus = user.status;
    installReward = user.installation_gift;
    dailyReward = user.daily_gift;
    // The move has to come last: user is a reference into root, and the static fields above are
    // copied from it. Without an instance those fields are still set, and only the full record is
    // dropped.
    if (instance) instance->sesionData = std::move(*root);
    return true;
}

bool BackendManager::itemData(const UserItemData& record) {
    if (!instance) return false;
    instance->allData = record;
    // An empty level list marks a player without saved progress. The whole record is then
    // replaced, so coins or boosters that came with it are discarded too. The default hook runs
    // before the loaded hook, and both see allData already final.
    if (record.allUnlockedLevel.empty()) {
        instance->allData = instance->defaultData;
        eng::Log::Line("Data Null, Creat First Data");
        ActionOnCreatDefaultData.Invoke();
    }
    ActionOnAllDataLoaded.Invoke();
    return true;
}

bool BackendManager::leaderboarData(const std::string& answer) {
    auto root = WireRecords::ReadLeaderBoardRoot(answer);
    if (!root) return false;
    if (instance) instance->boardRoot = std::move(*root);
    return true;
}

void BackendManager::Awake() {
    instance = this;
    // A new account's first record: a few of each booster and the first level open.
    defaultData.tnt = defaultData.laze = defaultData.thunder = defaultData._100 = defaultData.bar = 0;
    // itemData falls back to this record when the level list is empty, so the default must itself
    // contain an entry: level id 0 with 0 stars.
    defaultData.allUnlockedLevel = {AllUnlockedLevel{0, 0}};
    // Paths are appended directly to this address, hence the final slash: "host/api" becomes
    // "host/api/". The empty case is tested first because back() on an empty string is undefined.
    serverURL = eng::Settings::GetString("serverURL");
    if (serverURL.empty()) {
        eng::Log::Line("online: no serverURL in the settings; playing offline");
    } else if (serverURL.back() != '/') {
        serverURL += '/';
    }
    BackendRequest::ApplyLimits();
    // While logged in the statistics read and write the server copy.
    serverCopy_ = std::make_unique<ServerCopy>();
    // GameStatistic receives a plain pointer while serverCopy_ keeps the ownership, so the pointer
    // must be withdrawn before this component is gone.
    GameStatistic::serverProgress = serverCopy_.get();
}

void BackendManager::Start() {
    // The handler ids are kept because the callbacks belong to this component and OnDestroy has to
    // unsubscribe them; the registration callback also captures this.
    loginDone_ = ActionOnLoginDone.Subscribe([this] {
        if (auto* w = loginWindows.Get()) {
            if (auto* fly = w->GetComponent<UIAnimationFlyIn>()) fly->DoHide([w] { w->SetActive(false); });
            else w->SetActive(false);
        }
    });
    registered_ = ActionOnRegisterSuccesd.Subscribe([this] {
        auto done = [this] {
            SL_Manager::Notice("Register Success, We have sent a code to your email. Login and active account to win reward",
                               false);
            // The window is fetched again instead of captured, since done may run after an
            // animation, when the object could already be gone.
            if (auto* w = registerWindows.Get()) w->SetActive(false);
        };
        auto* w = registerWindows.Get();
        auto* fly = w ? w->GetComponent<UIAnimationFlyIn>() : nullptr;
        // With no window or no fly-in component, fly is null and done runs directly, so the notice
        // appears either way.
        if (fly) fly->DoHide(done);
        else done();
    });
}

void BackendManager::OnDestroy() {
    ActionOnLoginDone.Unsubscribe(loginDone_);
    ActionOnRegisterSuccesd.Unsubscribe(registered_);
    // Compared first, so that a manager which has registered its own copy in the meantime keeps
    // it. The same holds for instance below.
    if (GameStatistic::serverProgress == serverCopy_.get()) GameStatistic::serverProgress = nullptr;
    if (instance == this) instance = nullptr;
}

// Repeats the withdrawal for a component destroyed without OnDestroy. The comparison is valid here
// because members are destroyed only after the destructor's body has run.
BackendManager::~BackendManager() {
    if (GameStatistic::serverProgress == serverCopy_.get()) GameStatistic::serverProgress = nullptr;
    if (instance == this) instance = nullptr;
}

}  // namespace game
