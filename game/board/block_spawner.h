// BlockSpawner: the board. Owns the grid geometry, every placed piece, the classic row step,
// the saved classic board and the board-wide operations (bomb, thunder, clearing rows, the
// danger warning). One component on the "Board" object, reached through `instance`.
#pragma once
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "engine/pool/template.h"
#include "engine/scene/component.h"
#include "engine/scene/hook.h"
#include "engine/scene/math.h"
#include "engine/scene/scene.h"
#include "engine/time/routine.h"

namespace eng {
class GameObject;
class Transform;
class SpriteRenderer;
}  // namespace eng

namespace game {

class Item;
class Block;
class GrildCollider;
class BorderController;

class BlockSpawner : public eng::Component {
public:
    static inline BlockSpawner* instance = nullptr;

    // Templates (scene values).
    eng::Template bossTemplates;
    eng::Template blockTemplate;
    eng::Template itemBallTemplates;
    eng::Template itemStarTemplate;
    eng::Template itemLazeTemplates, itemRotateBar, itemCannonTemplate, itemBanToaTemplates,
        itemMetalTemplates, itemThunderTemplates;
    std::array<eng::Template, 2> itemBlackHoleIn, itemBlackHoleOut;
    eng::Template dectBar;  // a horizontal danger bar carrying a detector

    GrildCollider* grildCollider = nullptr;
    BorderController* borderController = nullptr;

    // Every piece placed in the current game, in placement order; destroyed pieces stay listed
    // (they are switched off) until the board is cleaned. A list entry reads null once its
    // object no longer exists.
    std::vector<eng::Ref<Item>> itemSpawned;
    std::vector<eng::Ref<Item>> blockLevel;
    std::vector<eng::Ref<Item>> allLaze;
    std::vector<eng::Ref<Item>> allHoles;  // black holes of a layout, in placement order
    std::vector<eng::Ref<Item>> onceTimeItem;
    std::vector<eng::Ref<Item>> allMetal;

    // Restoring a saved board: drop targets by entry number, pieces still to drop, next drop.
    std::vector<eng::Vec3> SpawnPos;
    std::vector<eng::Ref<Item>> itemToAnimation;
    int spawnedCount = 0;

    std::vector<eng::GameObject*> allGrids;  // the danger bars, top to bottom
    static inline std::vector<eng::ObjectRef> horizontalGrid;
    static inline std::vector<eng::ObjectRef> virticalGrid;

    eng::Transform* topWall = nullptr;
    eng::Transform* bottomWall = nullptr;  // the floor, moved when the board first runs
    eng::Transform* gameOverDetector = nullptr;
    eng::Transform* arlertDetector = nullptr;
    eng::GameObject* gameOverWarning = nullptr;
    eng::GameObject* borderwarning = nullptr;
    eng::SpriteRenderer* borderMesh = nullptr;
    eng::Color normalMat = eng::Color::Hex(0x3b4a8a);  // the border's look
    eng::Color arletMat = eng::Color::Hex(0xff3b4e);   // ... while the warning is on

    float offset = 0.05f;  // side margin inside each screen edge
    int itemBallInTimes = 10;
    int rowsSpawned = 0;
    float delayAnimation = 0.15f;
    float timeAnimation = 0.25f;
    int blockPerRow = 9;
    int totalRow = 0;
    float itemBallScale = 0.75f;
    float itemCoinScale = 0.35f;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Geometry, recomputed from the main camera on every call.
    float LeftX() const;
    float RightX() const;
    float BlockScale() const;                 // cell size s
    float Gap() const;                        // s / 10
    eng::Vec3 GetPosition(int column) const;  // row-0 cell centre
    static float blockScale();                // s - s / blockPerRow

    // Layout modes: build from LevelManager's token lists (see game/levels/layout_parser.h).
    std::vector<eng::Vec3> levelPos;    // cell positions of the normal level being built
    std::vector<eng::Vec3> specialPos;  // cell positions of the last special grid
    void InitLevel();
    void InitSpecial();
    void Init100Balls();
    void GetMapPos(int bonusRows);
    void GetSpecialPos(int perRow, int perCol);
    void Get100MapPos();
    float SpecialBlockScale(int perRow) const;        // cell width ss of a special grid
    float SpecialBlockScaleVertical(int perCol) const;  // cell height v of a special grid
    // The level row step: every piece one pitch down, hidden rows coming into view.
    void LevelModeProcess();
    // Live level bricks left (the boss not counted).
    int LevelBricksLeft() const;

    // Classic mode.
    void InitClassic();
    // Rebuilds the saved classic game: its board, the rows made so far, the launch point.
    void RestoreClassic();
    void ClassicModeProces();
    // End of a turn (skip or all balls back).
    void OnEndTurn();
    void OnNextTurn();

    // Saved classic board.
    void SpawnMap();
    void ContinuePlayClassicCallBack();

    // Board-wide operations.
    void Remove3Line();
    void OnBomb();
    void DoThunder();
    static std::vector<Block*> GetRandomBlock();
    static std::vector<Item*> CurrentAliveItem();
    static std::vector<eng::Vec3> AllMapPos();
    static std::vector<eng::Ref<Item>>& OnceTimeItem();
    // A ball entered a black hole: move it to the paired hole.
    void OnInHole(eng::GameObject* ball, Item* hole);
    void GameOverWarning(bool stage);
    void CheckGameOverWarning();
    void ActiveAllGrid();

    // A level brick or the boss left the board.
    void ClearLevel(Item* it);

    // Clearing.
    void CleanScene();
    void ClearMetalItem();
    void ClearBlockLevel();
    void ClearHole();
    void ClearOnceTimeItem();
    void ClearUsedLaze();
    void RemoveBlockFromExplosionList();
    void ClearAll();

private:
    void SetUpField();
    // Places the piece of one layout cell; returns true for a brick.
    // `unit` is the cell size (s, or ss of a special grid); a special grid's bricks are
    // `brickHeight` high.
    bool PlaceCell(const std::string& token, int k, eng::Vec3 at, float unit, float brickHeight,
                   bool special, int row, bool hideByRow);
    void SpawnGridElements(const std::vector<eng::Vec3>& cells, int perRow, int rows);
    void MoveLauncherHome();
    void ShowBorder(bool shown);
    static void ShrinkAndReturn(std::vector<eng::Ref<Item>>& list);
    eng::Routine DropSavedPieces();
    std::vector<std::pair<eng::Hook<>*, eng::HookId>> subscriptions_;
};

}  // namespace game
