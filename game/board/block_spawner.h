// BlockSpawner: the board. Owns the grid geometry, every placed piece, the classic row step,
// the saved classic board and the board-wide operations (bomb, thunder, clearing rows, the
// danger warning).
#pragma once
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/math.h"

namespace eng {
class GameObject;
class Transform;
}  // namespace eng

namespace game {

class Item;
class Block;

class BlockSpawner : public eng::Component {
public:
    static BlockSpawner* instance;

    int blockPerRow = 9;
    int totalRow = 0;

    // Every piece placed in the current game, in placement order (destroyed ones stay listed).
    std::vector<Item*> itemSpawned;
    std::vector<Item*> blockLevel;
    std::vector<Item*> allLaze;
    std::vector<Item*> allHoles;  // black holes of a layout, in placement order
    std::vector<Item*> onceTimeItem;
    std::vector<Item*> allMetal;

    // Geometry, recomputed from the camera on every call.
    float BlockScale() const;                // cell size s
    static float blockScale();               // s - s / blockPerRow
    eng::Vec3 GetPosition(int column) const;  // row-0 cell centre

    void InitClassic();
    void ClassicModeProces();
    void Remove3Line();
    void OnBomb();
    void DoThunder();
    void GameOverWarning(bool stage);
    void CheckGameOverWarning();
    void ActiveAllGrid();
    void ClearAll();
    void SpawnMap();
    void ContinuePlayClassicCallBack();
    // A ball entered a black hole: move it to the paired hole.
    void OnInHole(eng::GameObject* ball, Item* hole);

    static std::vector<Block*> GetRandomBlock();
    static std::vector<Item*> CurrentAliveItem();
    static std::vector<eng::Vec3> AllMapPos();
    static std::vector<Item*>& OnceTimeItem();
};

}  // namespace game
