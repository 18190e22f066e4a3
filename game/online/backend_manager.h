// BackendManager: the client side of the conversation with the game's backend: the base
// address, the log-in state and token, the parsed server records (the login record, the
// player's server copy of the progress, the last leaderboard) and the hooks through which the
// rest of the game learns what happened. The requests themselves are made by the flow
// components (account flows, UpdateData, UpdateScore, GetLeaderboard) through BackendRequest.
#pragma once
#include <memory>
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/hook.h"
#include "engine/scene/scene.h"
#include "game/core/server_progress.h"
#include "game/online/wire_records.h"

namespace game {


class BackendManager : public eng::Component {
public:
    static BackendManager* instance;
    // Base address, ending with "/": every request is serverURL + a path of the endpoint table.
    // Empty: the game plays offline.
    static std::string serverURL;
    static bool isLogedIn;  // between a successful log-in and a log-out
    static std::string userToken;
    static std::string userName;
    static std::int32_t activeStatus;   // 0: the account is not activated
    static std::int32_t installReward;  // 0: the installation gift has not been received
    static std::int32_t dailyReward;    // 0: today's daily gift has not been received

    Root sesionData;              // the login record of the last log-in
    UserItemData allData;         // the player's server copy while logged in
    UserItemData defaultData;     // the record a new account starts with
    LeaderBoardRoot boardRoot;    // the last leaderboard answer
    eng::ObjectRef loginWindows, registerWindows;

    // The setters of the records. Each gives false (and changes nothing) for a text that is not
    // the record; the flow that read it then ends.
    static bool userData(const std::string& loginAnswer);
    // Takes the `data` object of an item record; a record without levels becomes the default
    // record (and ActionOnCreatDefaultData is raised); ActionOnAllDataLoaded is raised last.
    static bool itemData(const UserItemData& record);
    static bool leaderboarData(const std::string& answer);
    static void OnLogOut() { isLogedIn = false; }

    static eng::Hook<> ActionOnLoginDone;
    static eng::Hook<> ActionOnRegisterSuccesd;
    static eng::Hook<> ActionOnLogOut;
    static eng::Hook<> ActionOnActiveDone;
    static eng::Hook<> ActionOnAllDataLoaded;
    static eng::Hook<> ActionOnCreatDefaultData;
    static eng::Hook<> ActionOnReciverRegisterReward;
    static eng::Hook<> ActionOnReciverDailyReward;
    // Raised when the progress should reach the server (sent only while logged in).
    static eng::Hook<> ActionUpdateDataToServer;
    // Raised after a cleared level while logged in: the score upload.
    static eng::Hook<> ActionOnGameOver;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    ~BackendManager() override;

private:
    std::unique_ptr<ServerProgress> serverCopy_;
    eng::HookId loginDone_ = 0, registered_ = 0;
};

}  // namespace game
