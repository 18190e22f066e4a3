/*
 * Spawns one pooled LightBolt per end point, through the instance that Awake registers and
 * OnDestroy clears. Without an instance or a bolt2D template a strike draws nothing.
 */
#include "game/board/light_bolt_manager.h"

#include "engine/pool/pool.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/scene/static_reset.h"
#include "game/board/light_bolt.h"

namespace game {

ENG_STATIC_RESET({ LightBoltManager::instance = nullptr; });

void LightBoltManager::Awake() { instance = this; }

void LightBoltManager::OnDestroy() {
    // A newer manager may have taken the slot, and it must stay registered.
    if (instance == this) instance = nullptr;
}

void LightBoltManager::SpawnLightBolt(eng::Vec2 startPoint, const std::vector<eng::Vec2>& endPoint) {
    if (!instance || !instance->bolt2D.build) return;
    for (const eng::Vec2& end : endPoint) {
        eng::GameObject* go = eng::Pool::Spawn(instance->bolt2D, {0, 0, 0});
        if (!go) continue;
        go->SetActive(true);
        auto* bolt = go->GetComponent<LightBolt>();
        if (!bolt) {
            eng::Pool::Recycle(go);
            continue;
        }
        // Comes after SetActive, since the bolt's OnEnable would wipe the points built here.
        bolt->Strike(startPoint, end, kShowTime, kFadeTime);
    }
}

}  // namespace game
