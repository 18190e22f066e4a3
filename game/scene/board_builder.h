#pragma once
#include <vector>

#include "engine/pool/template.h"
#include "engine/scene/math.h"
#include "game/scene/game_scene.h"

namespace game {

// Adds the board subsystem's objects and templates to the game scene: the walls, the field
// background and border, the board with its danger bars, the warning and game-over lines and
// the templates of bricks, items, detectors and effects.
void BuildBoard(eng::Scene& scene, GameSceneRoots& roots, const GameSceneOptions& options);

// The field's top wall: the board's rows hang below it, the interface sits above it.
inline constexpr float kTopWallY = 3.8f;
// Physics layer of the walls and the bricks (the aim ray's mask is 1 << 10).
inline constexpr int kWallLayer = 10;

// The brick palette, by hit band: band 0 (no hits left) first, then one colour per five hits.
std::vector<eng::Color> BrickPalette();
// The same bands in a cycle of six colours that stay apart under protanopia, deuteranopia and
// tritanopia (they differ in lightness and along the blue-yellow axis).
std::vector<eng::Color> ColorBlindBrickPalette();

// Templates of the board's pieces and effects.
eng::Template BrickTemplate();
eng::Template ExtraBallTemplate();
eng::Template StarTemplate();
eng::Template BossTemplate();
eng::Template RowBlastTemplate();
eng::Template ColumnBlastTemplate();
eng::Template LaserDetectorTemplate();
eng::Template DangerBarTemplate();
eng::Template BrickBurstTemplate();
eng::Template BombBurstTemplate();
eng::Template StarBurstTemplate();

}  // namespace game
