// The online part of the driver's state answer.
#include "engine/net/http.h"
#include "engine/scene/game_object.h"
#include "game/online/backend_manager.h"
#include "game/online/sl_manager.h"
#include "game/scene/game_scene.h"

namespace game {

using Json = nlohmann::ordered_json;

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
    out["online"] = std::move(o);
}

}  // namespace game
