/*
 * Draws the booster's bolts without changing the bricks: Strike copies the positions of the active
 * bricks in itemSpawned, picks up to kBolts of them and sends each to LightBoltManager.
 * ThunderDone separately clears the in-use flag.
 */
#include "game/board/thunder.h"

#include <vector>

#include "engine/scene/game_object.h"
#include "game/board/block.h"
#include "game/board/block_spawner.h"
#include "game/board/light_bolt_manager.h"
#include "game/core/main_game_manager.h"

namespace game {

void Thunder::ThunderDone() { MainGameManager::isUsingThunder = false; }

void Thunder::Strike() {
    BlockSpawner* board = BlockSpawner::instance;
    if (!board) return;
    std::vector<eng::Vec3> bricks;
    for (auto& ref : board->itemSpawned)
        if (Item* it = ref.Get(); it && dynamic_cast<Block*>(it) && it->gameObject()->activeInHierarchy())
            bricks.push_back(it->transform()->position());
    // A few of them, picked with the flash's own generator (the game's random draws stay as
    // they are).
    for (int n = 0; n < kBolts && !bricks.empty(); ++n) {
        seed_ = seed_ * 1664525u + 1013904223u;
        const std::size_t i = (seed_ >> 8) % bricks.size();
        const eng::Vec3 p = bricks[i];
        // Keeps two bolts from picking the same entry, and ends the loop early when there are
        // fewer than kBolts bricks.
        bricks.erase(bricks.begin() + static_cast<long>(i));
        // 0 to 99 becomes -0.50 to 0.49, so a bolt starts up to half a unit to the side; 75 gives
        // 0.25.
        const float sway = static_cast<float>((seed_ >> 4) % 100) / 100.f - 0.5f;
        LightBoltManager::SpawnLightBolt({p.x + sway, topY}, {{p.x, p.y}});
    }
}

}  // namespace game
