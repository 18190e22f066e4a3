/*
 * Creates one object named "Online", without a parent, that carries all five online components, so
 * the backend client, the data and score updates, the leaderboard requests and the notice manager
 * share one lifetime.
 */
#include "game/scene/online_builder.h"

#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "game/online/backend_manager.h"
#include "game/online/get_leaderboard.h"
#include "game/online/sl_manager.h"
#include "game/online/update_data.h"
#include "game/online/update_score.h"

namespace game {

void BuildOnline(eng::Scene& scene, GameSceneRoots& roots, const GameSceneOptions&) {
    eng::GameObject* online = scene.CreateObject("Online");
    (void)roots;
    online->AddComponent<BackendManager>();
    online->AddComponent<UpdateData>();
    online->AddComponent<UpdateScore>();
    online->AddComponent<GetLeaderboard>();
    online->AddComponent<SL_Manager>();
}

}  // namespace game
