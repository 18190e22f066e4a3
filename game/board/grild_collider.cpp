/*
 * Spawns grid elements under this object, switches them off and files them in BlockSpawner's
 * static row and column lists. The static instance is set in Awake and cleared on destroy or by
 * the static reset.
 */
#include "game/board/grild_collider.h"

#include "engine/pool/pool.h"
#include "engine/scene/game_object.h"
#include "engine/scene/static_reset.h"
#include "game/board/block_spawner.h"
#include "game/board/detect_boom.h"

namespace game {

ENG_STATIC_RESET({ GrildCollider::instance = nullptr; });

void GrildCollider::Awake() { instance = this; }

void GrildCollider::OnDestroy() {
    // Another instance may have taken the slot since, so only the current holder clears it.
    if (instance == this) instance = nullptr;
}

void GrildCollider::SpawnGridElement(int colType, eng::Vec3 pos) {
    // Any value other than 0 takes the column template, so 2 gives a column element that is in
    // neither list.
    eng::GameObject* go = eng::Pool::Spawn(colType != 0 ? virticalCol : horizontalCol, pos,
                                           transform());
    if (!go) return;
    // Listed elements are switched on again by the board: they only switch off when done.
    if (auto* detector = go->GetComponent<DetectBoom>()) detector->returnToPool = false;
    go->SetActive(false);
    if (colType == 0)
        BlockSpawner::horizontalGrid.emplace_back(go);
    else if (colType == 1)
        BlockSpawner::virticalGrid.emplace_back(go);
}

}  // namespace game
