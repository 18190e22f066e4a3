/*
 * Builds the board for the three game modes, moves it on after each turn and clears it. Start
 * subscribes to the game's hooks: the init hooks lay out pieces, and the end of a turn steps them
 * down or ends the game. Pieces come from the pool and are tracked in overlapping lists, with
 * itemSpawned holding nearly all of them and the others picking out bricks, holes, lasers and
 * one-turn pieces. A piece's id links it to its saved entry in classic mode and to its layout cell
 * in the other modes. Wall positions and the camera's width determine the grid's measures.
 */
#include "game/board/block_spawner.h"

#include <algorithm>
#include <functional>
#include <cmath>
#include <string>
#include <unordered_set>

#include "engine/platform/log.h"
#include "engine/platform/random.h"
#include "engine/pool/pool.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/static_reset.h"
#include "engine/store/prefs.h"
#include "engine/tween/tweens.h"
#include "game/balls/ball_launcher.h"
#include "game/balls/ball_return.h"
#include "game/board/block.h"
#include "game/board/boss.h"
#include "game/board/border_controller.h"
#include "game/board/detect_boom.h"
#include "game/board/item.h"
#include "game/board/saved_board.h"
#include "game/board/saved_board_entry.h"
#include "game/board/classic_start.h"
#include "game/core/saturating_add.h"
#include "game/core/game_core_manager.h"
#include "game/core/hash_const.h"
#include "game/core/look_settings.h"
#include "game/board/grild_collider.h"
#include "game/board/item_ball.h"
#include "game/levels/layout_parser.h"
#include "game/levels/level_manager.h"
#include "game/levels/level_star_bar.h"
#include "game/services/audio_manager.h"
#include "game/ui/background.h"

namespace game {

// These are statics, so they would otherwise outlive the scene whose objects they refer to.
ENG_STATIC_RESET({
    BlockSpawner::instance = nullptr;
    BlockSpawner::horizontalGrid.clear();
    BlockSpawner::virticalGrid.clear();
});

namespace {
constexpr int kClassic = 0, kLevel = 1, kHundred = 2;
// Piece kinds of a saved entry.
constexpr int kBrick = 0, kExtraBall = 1, kStar = 2;

// Half the width of the default 9:16 view, for a scene without a camera.
constexpr float kDefaultHalfWidth = 5.f * 9.f / 16.f;

void SetState(GameState s) { GameCoreManager::SetGAMESTATE(s); }

// Every distinct live piece of a list, in list order (a reused clone is listed more than once).
std::vector<Item*> DistinctPieces(const std::vector<eng::Ref<Item>>& list) {
    // Each call takes a new pass number and stamps the pieces it meets, so a repeat is caught by
    // one comparison: A, B, A gives A, B. The number 0 is skipped when the counter wraps. The
    // result is complete before it is returned, so callers may change the list, or call this
    // again, while walking it.
    static std::uint32_t pass = 0;
    if (++pass == 0) ++pass;
    std::vector<Item*> out;
    out.reserve(list.size());
    // A long board is a walk over thousands of objects spread in memory: each is asked for a
    // few steps ahead, so that their loads overlap instead of coming one after another.
    constexpr std::size_t kAhead = 16;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i + kAhead < list.size()) list[i + kAhead].Prefetch();
        if (Item* it = list[i].Get(); it && it->listedMark != pass) {
            it->listedMark = pass;
            out.push_back(it);
        }
    }
    return out;
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// Life

void BlockSpawner::Awake() { instance = this; }

void BlockSpawner::OnDestroy() {
    // The subscribed functions capture this spawner, so none may stay on a hook after it is gone.
    for (auto [hook, id] : subscriptions_) hook->Unsubscribe(id);
    subscriptions_.clear();
    // A newer spawner may already have put itself here; its pointer must not be wiped.
    if (instance == this) instance = nullptr;
}

void BlockSpawner::Start() {
    auto sub = [this](eng::Hook<>& hook, std::function<void()> fn) {
        // Keeps the hook together with its id, which is what OnDestroy needs to unsubscribe.
        subscriptions_.emplace_back(&hook, hook.Subscribe(std::move(fn)));
    };
    sub(GameCoreManager::ActionOnIdle, [this] {
        GameOverWarning(false);
        ShowBorder(false);
    });
    sub(GameCoreManager::ActionOnInitClassicMode, [this] {
        if (ClassicStart::TakeResume())
            RestoreClassic();
        else
            InitClassic();
        ShowBorder(true);
    });
    sub(GameCoreManager::ActionOnInitLevelMode, [this] {
        // Both lists are emptied at once, though their pieces take a moment to shrink away, so the
        // layout built next starts with fresh lists.
        ClearHole();
        ClearOnceTimeItem();
        if (LevelManager::isSpecialLevel)
            InitSpecial();
        else
            InitLevel();
        ShowBorder(true);
    });
    sub(GameCoreManager::ActionOnInit100BallMode, [this] {
        Init100Balls();
        ShowBorder(true);
    });
    sub(GameCoreManager::ActionOnPrePlay, [this] { GameOverWarning(false); });
    sub(GameCoreManager::ActionOnGameOver, [this] { ClearMetalItem(); });
    sub(BallLauncher::OnSkipTurn, [this] { OnEndTurn(); });
    sub(BallReturn::OnAllBallReturn, [this] { OnEndTurn(); });
    // A palette switched in the settings recolours the bricks on the board at once.
    sub(LookSettings::OnChange, [this] {
        // This also puts the band's colour back on bricks that a hit had coloured at random.
        for (Item* it : DistinctPieces(itemSpawned))
            if (auto* block = dynamic_cast<Block*>(it)) block->UpdateVisualState();
    });
    // The floor is the ball return's object unless the scene named another one.
    if (!bottomWall && BallReturn::instance) bottomWall = BallReturn::instance->transform();
    SetUpField();
}

void BlockSpawner::ShowBorder(bool shown) {
    if (borderController) borderController->gameObject()->SetActive(shown);
}

// Fits whole rows between the top wall and the floor, then places one bar per row. With s = 0.6, 7
// / 0.6 gives 11 rows, the floor goes 6.6 below the top edge, and the bars sit 0.3 to 6.3 below
// it, each in the middle of its row. It needs both walls, and returns before placing anything
// without them.
void BlockSpawner::SetUpField() {
    const float s = BlockScale(), g = Gap();
    totalRow = static_cast<int>(7.0f / s);
    if (!topWall || !bottomWall) {
        eng::Log::Line("BlockSpawner: the top wall or the floor is missing; no danger bars");
        return;
    }
    const float top = topWall->position().y - g;
    eng::Vec3 floor = bottomWall->position();
    bottomWall->SetPosition({floor.x, top - s * totalRow, floor.z});

    for (int i = 0; i < totalRow; ++i) {
        eng::GameObject* bar = eng::Pool::Spawn(dectBar, {0, top - s / 2 - s * i, 0});
        if (!bar) continue;
        bar->transform()->SetLocalScale({10, 0.1f, 0});
        // The bars are kept in allGrids and switched on again by Remove3Line, so they must not go
        // back to the pool after use.
        if (auto* detector = bar->GetComponent<DetectBoom>()) detector->returnToPool = false;
        bar->SetActive(false);
        bar->SetParent(gameObject(), true);
        allGrids.push_back(bar);
    }
    // Bars are stored from top to bottom. The last one marks the row where the game ends, and the
    // one before it gives the warning a row earlier.
    const int bars = static_cast<int>(allGrids.size());
    if (gameOverDetector && bars >= 1)
        gameOverDetector->SetPosition(allGrids[bars - 1]->transform()->position());
    if (arlertDetector && bars >= 2)
        arlertDetector->SetPosition(allGrids[bars - 2]->transform()->position());

    // Adding the two absolute heights gives the distance between the walls only while the top wall
    // is above 0 and the floor below it: 3 and -4 give 7.
    if (auto* bg = Background::instance) {
        bg->SetSubbackgroundScale("y", std::fabs(topWall->localPosition().y) +
                                           std::fabs(bottomWall->localPosition().y) +
                                           s / blockPerRow);
        bg->SetSubbackgroundPos((topWall->position().y + bottomWall->position().y) / 2);
    }
    // Twice the right edge is the full view width only when the camera is centred on x = 0.
    if (gameOverWarning)
        gameOverWarning->transform()->SetLocalScale({std::fabs(2 * RightX()), s, 0});
}

// ---------------------------------------------------------------------------------------------
// Geometry

float BlockSpawner::LeftX() const {
    if (auto* cam = eng::Camera::main()) return cam->ScreenToWorldPoint({0, 0, 0}).x;
    return -kDefaultHalfWidth;
}

float BlockSpawner::RightX() const {
    if (auto* cam = eng::Camera::main())
        return cam->ScreenToWorldPoint({static_cast<float>(cam->pixelWidth()), 0, 0}).x;
    return kDefaultHalfWidth;
}

// Scale and gap together fill the width W exactly. With 9 columns the scale is W / 10 and the gap
// a tenth of that, so 9 bricks and 10 gaps take 0.9 W + 0.1 W. Changing one formula without the
// other breaks the side margins.
float BlockSpawner::BlockScale() const {
    return std::fabs((RightX() - offset) - (LeftX() + offset)) / (blockPerRow + 1);
}

float BlockSpawner::Gap() const { return BlockScale() / (blockPerRow + 1); }

// Row 0 is the second slot under the top wall: the first slot's centre lies s / 2 + g down, and
// one pitch of s + g more makes 1.5 s + 2 g. The free slot above is where GetMapPos puts the
// lowest bonus row.
eng::Vec3 BlockSpawner::GetPosition(int column) const {
    const float s = BlockScale(), g = Gap();
    const float x = offset + LeftX() + s / 2 + g + column * (s + g);
    const float y = (topWall ? topWall->position().y : 0.f) - 1.5f * s - 2 * g;
    return {x, y, transform()->position().z};
}

float BlockSpawner::blockScale() {
    if (!instance) return 0;
    const float s = instance->BlockScale();
    // Slightly smaller than the real scale: 0.9 with 9 columns gives 0.8.
    return s - s / instance->blockPerRow;
}

// ---------------------------------------------------------------------------------------------
// Classic mode

void BlockSpawner::InitClassic() {
    // The old pieces must be off the board before ClassicModeProces runs, as it would step them
    // down with the new row. That method also numbers new pieces on from the stored
    // BlockSpawnedSize, so the count has to be right by now.
    CleanScene();
    rowsSpawned = 0;
    SetState(GameState::PLAY);
    if (auto* launcher = BallLauncher::instance) {
        const float floorY = bottomWall ? bottomWall->position().y : 0.f;
        launcher->transform()->SetPosition({0, floorY + 0.15f, 0});
    }
    ClassicModeProces();
}

void BlockSpawner::RestoreClassic() {
    CleanScene();
    rowsSpawned = eng::Prefs::GetInt(HashConst::SpawnedRow);  // the rows made so far
    if (auto* launcher = BallLauncher::instance) {
        const float floorY = bottomWall ? bottomWall->position().y : 0.f;
        launcher->transform()->SetPosition({eng::Prefs::GetFloat(HashConst::RootPos), floorY + 0.15f, 0});
    }
    // PLAY isn't set here; DropSavedPieces does that once it has started the last piece's fall.
    SpawnMap();
}

// One classic turn: existing pieces and their saved entries move a row down, then a new row is
// drawn and saved piece by piece. Hits, fill rate and extra items all depend on rowsSpawned, so it
// is raised only at the end.
void BlockSpawner::ClassicModeProces() {
    const float s = BlockScale(), g = Gap();

    // 1. Everything one pitch down (each clone once, under the entry it holds now). The
    // objects and their saved entries are asked for a few pieces ahead (see DistinctPieces).
    const std::vector<Item*> pieces = DistinctPieces(itemSpawned);
    constexpr std::size_t kAhead = 32;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        // The item is fetched 64 pieces ahead because its id and object are already read 32 ahead.
        if (i + 2 * kAhead < pieces.size()) __builtin_prefetch(pieces[i + 2 * kAhead]);
        if (i + kAhead < pieces.size()) {
            const Item* next = pieces[i + kAhead];
            next->gameObject()->Prefetch();
            SavedBoard::PrefetchEntry(next->id);
        }
        Item* it = pieces[i];
        eng::Transform* t = it->transform();
        const eng::Vec3 p = t->position();
        // The saved entry gets this target, not the height reached so far, so a game left in the
        // middle of the move resumes with the row settled.
        const float targetY = p.y - s - g;
        // A broken piece is out of sight: it takes its place at once, so that no move is left
        // running on a clone the pool hands out again for the new row below.
        if (it->gameObject()->activeSelf())
            eng::Tweens::MoveY(t, targetY, timeAnimation);
        else
            t->SetPosition({p.x, targetY, p.z});
        // A row step moves a piece straight down: of its saved position only y changes (x and
        // z keep the values written when it was placed).
        SavedBoard::StepEntry(it->id, targetY);
    }

    // 2. The row's extra item; the star draw only after the first rows.
    bool extra = rowsSpawned <= itemBallInTimes ? true : eng::Random::Range(0, 2) == 0;
    // This only decides the kind of the extra item; when no extra item is due, it has no effect.
    const bool star = rowsSpawned > 10 ? eng::Random::Range(0, 2) == 0 : false;

    // 3. The chosen columns.
    std::vector<eng::Vec3> cells;
    std::vector<int> columns;
    // Range(0, 100) gives 0 to 99 and the test includes the threshold, so row 0 fills a column in
    // 51 of 100 draws, and from row 49 on every column is filled.
    const int threshold = std::min(rowsSpawned + 50, 100);
    for (int c = 0; c < blockPerRow; ++c) {
        if (eng::Random::Range(0, 100) <= threshold) {
            cells.push_back(GetPosition(c));
            columns.push_back(c);
        }
    }

    // 4. The cell of the extra item.
    const int pick = eng::Random::Range(0, static_cast<int>(cells.size()));

    // 5. Placing.
    bool boomGiven = false;
    // If no column was drawn, nothing is placed and the pick is never used, but the row still
    // counts.
    for (int k = 0; k < static_cast<int>(cells.size()); ++k) {
        // Read again for each piece, since the count goes up only when one is finished. A piece
        // that fails to spawn leaves its number to the next.
        const int n = std::max(0, eng::Prefs::GetInt(HashConst::BlockSpawnedSize));
        SavedBoardEntry e(n);
        int ballValue = 0, hits = 0, type = kBrick;
        const eng::Template* tmpl = &blockTemplate;
        if (k == pick && extra) {
            tmpl = star ? &itemStarTemplate : &itemBallTemplates;
            extra = false;
            ballValue = eng::Random::Range(0, 2) == 0 ? 1 : 2;
            hits = 1;
            type = star ? kStar : kExtraBall;
        } else if (k == pick) {
            // The picked cell without an extra item becomes a brick that takes no part in the boom
            // draw. In row 10 it gets 11 or 12 hits.
            hits = rowsSpawned + eng::Random::Range(1, 3);
        } else {
            hits = rowsSpawned + eng::Random::Range(1, 3);
            const int boom = eng::Random::Range(0, 2);
            // At most one brick in a row gets a boom kind, from 1 to 4: the first whose draw comes
            // up 1.
            if (boom == 1 && !boomGiven) e.SetInt(HashConst::BoomType, eng::Random::Range(1, 5));
            if (boom == 1) boomGiven = true;
        }
        e.SetInt(HashConst::BlockShape, 0);
        e.SetInt(HashConst::BallItem, ballValue);

        eng::GameObject* go = eng::Pool::Spawn(*tmpl, cells[k], transform());
        if (!go) continue;
        go->SetName(std::to_string(n));
        const float scale = type == kBrick ? s : type == kStar ? itemCoinScale : itemBallScale;
        go->transform()->SetLocalScale(scale);
        Item* item = go->GetComponent<Item>();
        if (!item) {
            eng::Log::Line("BlockSpawner: template \"" + tmpl->name + "\" carries no Item");
            eng::Pool::Recycle(go);
            continue;
        }
        Block* block = dynamic_cast<Block*>(item);
        if (block) block->UpdateSprite(0);
        item->SetHits(hits);
        if (block) go->transform()->SetLocalScale(s);
        itemSpawned.emplace_back(item);
        item->id = n;

        const eng::Vec3 at = go->transform()->position();
        e.SetInt(HashConst::BlockID, n);
        e.SetFloat(HashConst::BlockIDX, at.x);
        e.SetFloat(HashConst::BlockIDY, at.y);
        e.SetFloat(HashConst::BlockIDZ, at.z);
        e.SetInt(HashConst::BlockIDHit, hits);
        e.SetInt(HashConst::ItemType, type);
        e.SetInt(HashConst::CurrentCollum, columns[k]);
        // Raised last, so the saved size never counts an entry whose fields are still being
        // written.
        eng::Prefs::SetInt(HashConst::BlockSpawnedSize, SaturatingAdd(n, 1));
    }

    // 6.
    rowsSpawned += 1;
    eng::Prefs::SetInt(HashConst::SpawnedRow, rowsSpawned);  // kept for resuming the game
}

void BlockSpawner::OnEndTurn() {
    // A special level never moves (the flag keeps its value after the level, so it counts
    // only in level mode).
    if (!(GameCoreManager::playeMode == kLevel && LevelManager::isSpecialLevel)) OnNextTurn();
    ClearHole();
    ClearOnceTimeItem();
    // The mark selects the bomb effect in Block::DoExplosion and must not carry over into the next
    // turn.
    RemoveBlockFromExplosionList();
}

void BlockSpawner::OnNextTurn() {
    if (auto* audio = AudioManager::instance) AudioManager::PlayOneShot(audio->blockProcessClip);
    // Used lasers go off before the step, so LevelModeProcess sets their position directly and
    // starts no tween on them.
    ClearUsedLaze();
    switch (GameCoreManager::playeMode) {
        case kClassic: ClassicModeProces(); break;
        case kLevel:
            if (!LevelManager::levelClear()) LevelModeProcess();
            break;
        // A 100-balls game has a single turn, so its end is the end of the game.
        case kHundred: SetState(GameState::GAMEOVER); break;
        default: break;
    }
}

// ---------------------------------------------------------------------------------------------
// Layout modes

void BlockSpawner::MoveLauncherHome() {
    if (auto* launcher = BallLauncher::instance) {
        const float floorY = bottomWall ? bottomWall->position().y : 0.f;
        launcher->transform()->SetPosition({0, floorY + 0.15f, 0});
    }
}

void BlockSpawner::SpawnGridElements(const std::vector<eng::Vec3>& cells, int perRow, int rows) {
    // The elements of the previous layout go back to the pool first, or they would stay at
    // positions that no longer match the cells.
    for (auto* list : {&horizontalGrid, &virticalGrid}) {
        for (auto& ref : *list)
            if (eng::GameObject* go = ref.Get()) eng::Pool::Recycle(go);
        *list = {};
    }
    GrildCollider* grid = grildCollider ? grildCollider : GrildCollider::instance;
    if (!grid) return;
    // Kind 1 gets one element per column, from the first row's cells; kind 0 gets one per row,
    // from the first cell of each. With 9 by 9 cells that is cells 0 to 8, then 0, 9, 18 and so on
    // to 72.
    for (int c = 0; c < perRow && c < static_cast<int>(cells.size()); ++c)
        grid->SpawnGridElement(1, cells[c]);
    for (int r = 0; r < rows && r * perRow < static_cast<int>(cells.size()); ++r)
        grid->SpawnGridElement(0, cells[r * perRow]);
}

// Fills levelPos in token order: bonus rows above the field first, then nine field rows from top
// to bottom. InitLevel pairs position k with token k, so the order here is part of the layout
// format.
void BlockSpawner::GetMapPos(int bonusRows) {
    const float pitch = BlockScale() + Gap();
    levelPos.clear();
    std::vector<eng::Vec3> bonus;
    for (int r = 1; r <= std::max(bonusRows, 1); ++r)
        for (int c = 0; c < blockPerRow; ++c) {
            eng::Vec3 p = GetPosition(c);
            bonus.push_back({p.x, p.y + r * pitch, 0});
        }
    // The rows were built upwards and are reversed as a whole, so index 0 is the topmost bonus
    // row, and within a bonus row the columns run from right to left.
    if (bonusRows >= 1) levelPos.assign(bonus.rbegin(), bonus.rend());
    std::vector<eng::Vec3> field;
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < blockPerRow; ++c) {
            eng::Vec3 p = GetPosition(c);
            field.push_back({p.x, p.y - r * pitch, p.z});
        }
    levelPos.insert(levelPos.end(), field.begin(), field.end());
    // Only the field is passed on, so the grid elements line up with visible rows and not with the
    // bonus rows.
    SpawnGridElements(field, blockPerRow, 9);
}

float BlockSpawner::SpecialBlockScale(int perRow) const {
    return std::fabs((RightX() - offset) - (LeftX() + offset)) / (perRow + 1);
}

float BlockSpawner::SpecialBlockScaleVertical(int perCol) const {
    const float top = topWall ? topWall->position().y : 0.f;
    const float bottom = bottomWall ? bottomWall->position().y : 0.f;
    return std::fabs(bottom - top) / (perCol + 1);
}

// Special levels choose their own numbers of columns and rows. Columns use the same width rule as
// BlockScale, while rows are spaced by the height between the walls: with a height of 7 and 9
// rows, v is 0.7 and the row step 0.77.
void BlockSpawner::GetSpecialPos(int perRow, int perCol) {
    const float ss = SpecialBlockScale(perRow), gs = ss / (perRow + 1);
    const float v = SpecialBlockScaleVertical(perCol);
    const float top = topWall ? topWall->position().y : 0.f;
    const float z = transform()->position().z;
    specialPos.clear();
    for (int r = 0; r < perCol; ++r)
        for (int c = 0; c < perRow; ++c)
            specialPos.push_back({offset + LeftX() + ss / 2 + gs + c * (ss + gs),
                                  top - 1.5f * ss - 2 * gs - r * (v + v / 10), z});
    SpawnGridElements(specialPos, perRow, perCol);
}

void BlockSpawner::Get100MapPos() {
    levelPos.clear();
    const float pitch = BlockScale() + Gap();
    for (int c = 0; c < 9; ++c) levelPos.push_back(GetPosition(c));
    // Each cell copies the one nine places back, a pitch lower, so cell k lies in row k / 9 and
    // column k % 9: cell 20 is row 2, column 2.
    for (int i = 9; i < 81; ++i) {
        eng::Vec3 p = levelPos[i - 9];
        levelPos.push_back({p.x, p.y - pitch, p.z});
    }
}

// Builds the piece of one layout cell and enters it in the lists that later move or clear it. The
// result is true only for a brick, because callers add up these results for the star bar; false
// covers empty cells and other pieces as well as failures.
bool BlockSpawner::PlaceCell(const std::string& token, int k, eng::Vec3 at, float unit,
                             float brickHeight, bool special, int row, bool hideByRow) {
    LayoutCell cell;
    if (!LayoutParser::ParseCell(token, cell, nullptr)) return false;
    // Written before the test for an empty cell, so that a value left by an earlier layout at the
    // same index is replaced. Block::BoomKind reads it back by the brick's id, which is k.
    eng::Prefs::SetInt(HashConst::Key(HashConst::LevelItemBoomType, k), cell.boom);
    eng::Prefs::SetInt(HashConst::Key(HashConst::LevelItemType, k), LayoutParser::CharValue(cell.type));
    if (!cell.occupied) return false;

    const CellPiece piece = LayoutParser::PieceOf(cell.type);
    const eng::Template* tmpl = nullptr;
    eng::Vec3 scale{unit, unit, unit};
    const float half = unit / 2;
    switch (piece) {
        case CellPiece::Brick:
            tmpl = &blockTemplate;
            if (special) scale = {unit, brickHeight, 0};
            break;
        case CellPiece::ExtraBall: tmpl = &itemBallTemplates; break;
        case CellPiece::Laser: tmpl = &itemLazeTemplates; scale = {half, half, half}; break;
        case CellPiece::RotateBar: tmpl = &itemRotateBar; scale = {unit, unit, 0}; break;
        case CellPiece::HoleIn: tmpl = &itemBlackHoleIn[eng::Random::Range(0, 2)]; scale = {1, 1, 1}; break;
        case CellPiece::HoleOut: tmpl = &itemBlackHoleOut[eng::Random::Range(0, 2)]; scale = {1, 1, 1}; break;
        case CellPiece::Cannon: tmpl = &itemCannonTemplate; break;
        case CellPiece::SpreadShooter:
            tmpl = &itemBanToaTemplates;
            if (!special) scale = {half, half, half};
            break;
        case CellPiece::Metal: tmpl = &itemMetalTemplates; break;
        case CellPiece::Thunder: tmpl = &itemThunderTemplates; scale = {half, half, half}; break;
        case CellPiece::Nothing: return false;
    }
    if (!Item::IsSet(*tmpl)) {
        eng::Log::Line("layout cell " + std::to_string(k) + ": no template for item type '" +
                       std::string(1, cell.type) + "'; nothing placed");
        return false;
    }
    eng::GameObject* go = eng::Pool::Spawn(*tmpl, at, transform());
    if (!go) return false;
    eng::Tweens::Kill(go);  // a reused clone may still be finishing an earlier move
    go->transform()->SetLocalScale(scale);
    Item* item = go->GetComponent<Item>();
    if (!item) {
        eng::Log::Line("BlockSpawner: template \"" + tmpl->name + "\" carries no Item");
        eng::Pool::Recycle(go);
        return false;
    }
    item->blockLevelRow = row;
    item->blockLevelCol = k % 9;
    item->id = k;
    // Bonus rows start hidden above the field: with two of them, cell 0 has row 0 - 2 = -2 and
    // appears after two steps, when LevelModeProcess brings it to row 0.
    if (hideByRow && row < 0) go->SetActive(false);

    const bool brick = piece == CellPiece::Brick;
    if (brick) {
        go->transform()->SetLocalScale(scale);
        if (auto* block = dynamic_cast<Block*>(item)) block->UpdateSprite(cell.shape);
        item->SetHits(cell.hits);
        blockLevel.emplace_back(item);
    } else {
        item->SetLayoutType(cell.type);
        if (piece != CellPiece::ExtraBall) item->SetHits(cell.hits);
    }
    switch (piece) {
        case CellPiece::Laser:
            allLaze.emplace_back(item);
            go->SetName("Laze: " + std::to_string(k));
            break;
        case CellPiece::HoleIn:
        case CellPiece::HoleOut: allHoles.emplace_back(item); break;
        case CellPiece::RotateBar:
        case CellPiece::Cannon:
        case CellPiece::SpreadShooter:
        // These pieces last one turn: OnEndTurn shrinks them away through this list. They also go
        // into itemSpawned below, so they step down with the board until then.
        case CellPiece::Thunder: onceTimeItem.emplace_back(item); break;
        default: break;
    }
    // Metal stays out of itemSpawned, so it neither steps down nor goes with CleanScene;
    // ClearMetalItem removes it.
    if (piece == CellPiece::Metal)
        allMetal.emplace_back(item);
    else
        itemSpawned.emplace_back(item);
    return brick;
}

void BlockSpawner::InitLevel() {
    const std::vector<std::string>& main = LevelManager::mainLevel;
    const std::vector<std::string>& tokens = LevelManager::levelLoaded;
    std::string error;
    const int a = LayoutParser::BonusRows(main);
    // Checked before anything is cleared, so a layout that fails leaves the current board alone.
    // Each bonus row needs nine more tokens, so two of them ask for kCells + 18.
    if (!LayoutParser::CheckNormal(main, "(loaded level)", error) ||
        static_cast<int>(tokens.size()) < LayoutParser::kCells + 9 * a) {
        eng::Log::Line(error.empty() ? "the loaded level has too few tokens; nothing built" : error + "; nothing built");
        SetState(GameState::IDLE);
        return;
    }
    const float s = BlockScale();
    CleanScene();
    ClearMetalItem();
    ClearBlockLevel();
    GetMapPos(a);

    // The boss joins blockLevel, so the level can't complete while it is listed, but it isn't
    // counted as a brick for the star bar.
    if (LevelManager::isContainBoss) {
        if (!Item::IsSet(bossTemplates)) {
            eng::Log::Line("BlockSpawner: no boss template; the level is played without its boss");
        } else if (eng::GameObject* go = eng::Pool::Spawn(bossTemplates, {0, 2, 0}, nullptr)) {
            eng::Tweens::Kill(go);
            if (auto* boss = go->GetComponent<Boss>()) {
                boss->SetHits(1000);
                boss->blockLevelAlive = 0;
                blockLevel.emplace_back(boss);
                itemSpawned.emplace_back(boss);
            }
        }
    }

    int bricks = 0;
    // The last three positions are not built: nine columns and no bonus rows give 81 - 3 = 78
    // cells, indices 0 to 77.
    const int count = static_cast<int>(levelPos.size()) - 3;
    for (int k = 0; k < count && k < static_cast<int>(tokens.size()); ++k)
        if (PlaceCell(tokens[k], k, levelPos[k], s, s, false, k / 9 - a, true)) ++bricks;

    BallLauncher::ballLevelMode = LayoutParser::BallCount(main);
    levelPos = {};
    MoveLauncherHome();
    // Each destroyed brick passes 1 to the bar in Block::OnBlockDestroy, so its maximum has to be
    // the number of bricks actually placed, not the number in the layout.
    LevelStarBar::SetSliderMaxValue(bricks);
    SetState(GameState::PLAY);
}

void BlockSpawner::InitSpecial() {
    const std::vector<std::string>& tokens = LevelManager::specialLevelLoaded;
    std::string error;
    // The placing loop reads one token per cell without checking how many there are, so it must
    // not run on tokens that this check rejects.
    if (!LayoutParser::CheckSpecial(tokens, "(loaded special level)", error)) {
        eng::Log::Line(error + "; nothing built");
        SetState(GameState::IDLE);
        return;
    }
    const LayoutParser::SpecialSize size = LayoutParser::SpecialOf(tokens);
    const int p = size.perRow, q = size.perCol;
    CleanScene();
    ClearMetalItem();
    ClearBlockLevel();
    GetSpecialPos(p, q);
    const float ss = SpecialBlockScale(p), v = SpecialBlockScaleVertical(q);

    int bricks = 0;
    const int count = static_cast<int>(specialPos.size()) - 3;
    // The row k / p - q is negative for every cell: with p = q = 10, cell 96 gives 9 - 10 = -1.
    // Hiding by row must therefore stay off here, or nothing would show.
    for (int k = 0; k < count; ++k)
        if (PlaceCell(tokens[k], k, specialPos[k], ss, v, true, k / p - q, false)) ++bricks;

    BallLauncher::ballLevelMode = size.balls;
    levelPos = {};
    MoveLauncherHome();
    LevelStarBar::SetSliderMaxValue(bricks);
    SetState(GameState::PLAY);
}

void BlockSpawner::Init100Balls() {
    CleanScene();
    itemSpawned = {};
    Get100MapPos();
    if (!LevelManager::Load100BallMap()) {
        // Nothing to build on: back to the menu once the state change that got here is done.
        eng::Log::Line("100-balls game: no map could be loaded; back to the menu");
        eng::Tweens::DelayedCall(0.f, [] { SetState(GameState::IDLE); }, true);
        levelPos = {};
        return;
    }
    const std::vector<std::string>& tokens = LevelManager::levelLoaded;
    const float s = BlockScale();
    for (int k = 0; k < 81; ++k) {
        const std::string& t = tokens[k];
        // Only a token starting with '1' places a brick. The second character, if there is one,
        // gives the shape, and a negative value falls back to shape 0.
        if (t.empty() || t[0] != '1') continue;
        eng::GameObject* go = eng::Pool::Spawn(blockTemplate, levelPos[k], transform());
        if (!go) continue;
        eng::Tweens::Kill(go);
        go->transform()->SetLocalScale(s);
        Item* item = go->GetComponent<Item>();
        if (!item) {
            eng::Pool::Recycle(go);
            continue;
        }
        item->blockLevelRow = k / 9;
        item->id = k;
        // Gives 25 to 100 hits, since the upper bound is left out.
        const int hits = eng::Random::Range(25, 101);
        if (auto* block = dynamic_cast<Block*>(item))
            block->UpdateSprite(t.size() > 1 ? std::max(0, LayoutParser::CharValue(t[1])) : 0);
        item->SetHits(hits);
        itemSpawned.emplace_back(item);
    }
    MoveLauncherHome();
    levelPos = {};
}

// Moves a level one row down. The row number decides the height, and hidden or destroyed pieces
// advance too, so the numbers stay in step across the whole board. The boss keeps its place.
void BlockSpawner::LevelModeProcess() {
    const float pitch = BlockScale() + Gap();
    const float row0 = GetPosition(0).y;
    std::vector<Item*> pieces = DistinctPieces(itemSpawned);
    for (Item* it : pieces) {
        if (it->isBoss) continue;
        it->blockLevelRow += 1;
        // The row's own height: a step that follows one still settling lands where it should.
        eng::Transform* t = it->transform();
        const eng::Vec3 p = t->position();
        const float targetY = row0 - it->blockLevelRow * pitch;
        if (it->gameObject()->activeSelf())
            eng::Tweens::MoveY(t, targetY, timeAnimation).SetEase(eng::Ease::OutBack);
        else
            t->SetPosition({p.x, targetY, p.z});
    }
    // A second pass after the move, so that a bonus row is already at its final height when it
    // appears: row -1 has just become 0. Bricks destroyed earlier have blockLevelAlive at 1 and
    // stay off.
    for (Item* it : pieces)
        if (!it->isBoss && it->blockLevelRow == 0 && it->blockLevelAlive == 0)
            it->gameObject()->SetActive(true);
}

int BlockSpawner::LevelBricksLeft() const {
    int n = 0;
    for (Item* it : DistinctPieces(blockLevel))
        if (!it->isBoss && it->blockLevelAlive == 0) ++n;
    return n;
}

// ---------------------------------------------------------------------------------------------
// Saved classic board

void BlockSpawner::SpawnMap() {
    const float s = BlockScale();
    const float dropFromY = transform()->position().y + 6;
    for (int i = 0; i < SavedBoard::Size(); ++i) {
        SavedBoardEntry e(i);
        // Here 1 marks a piece that is already broken and 0 one still standing.
        const int alive = e.alive();
        const int type = e.Int(HashConst::ItemType);
        const eng::Template* tmpl = type == kBrick       ? &blockTemplate
                                    : type == kExtraBall ? &itemBallTemplates
                                    : type == kStar      ? &itemStarTemplate
                                                         : nullptr;
        if (!tmpl) {
            eng::Log::Line("BlockSpawner: saved entry " + std::to_string(i) +
                           " has unknown type " + std::to_string(type) + "; skipped");
            continue;
        }
        eng::GameObject* go = eng::Pool::Spawn(*tmpl, {0, 0, 0}, transform());
        if (!go) continue;
        eng::Tweens::Kill(go);  // a reused clone may still be finishing an earlier move
        go->SetName(std::to_string(i));
        const eng::Vec3 p{e.Float(HashConst::BlockIDX), e.Float(HashConst::BlockIDY),
                          e.Float(HashConst::BlockIDZ)};
        // Drop targets are kept by entry number, also across skipped entries.
        if (static_cast<int>(SpawnPos.size()) <= i) SpawnPos.resize(i + 1);
        // The fall looks its target up by the piece's id, so a skipped entry leaves an unused slot
        // instead of shifting the ones after it.
        SpawnPos[i] = p;
        go->transform()->SetPosition({p.x, dropFromY, p.z});
        go->transform()->SetLocalScale(type == kBrick ? s : type == kStar ? itemCoinScale
                                                                          : itemBallScale);
        Item* item = go->GetComponent<Item>();
        if (!item) {
            eng::Pool::Recycle(go);
            continue;
        }
        if (auto* block = dynamic_cast<Block*>(item)) block->UpdateSprite(e.Int(HashConst::BlockShape));
        item->SetHits(e.Int(HashConst::BlockIDHit));
        item->id = i;
        // Broken pieces are listed too, so they and their entries keep stepping down with the
        // rest.
        itemSpawned.emplace_back(item);
        if (alive == 1) {
            // Already broken and scored in its game: off again without scoring twice.
            Block::scoreOnSwitchOff = false;
            go->SetActive(false);
            Block::scoreOnSwitchOff = true;
        } else {
            itemToAnimation.emplace_back(item);
        }
    }
    StartCoroutine(DropSavedPieces());
}

// Starts the falls one by one with a pause before each, so with 20 pieces the last begins after 20
// pauses. A piece that has gone meanwhile still takes its pause.
eng::Routine BlockSpawner::DropSavedPieces() {
    while (spawnedCount < static_cast<int>(itemToAnimation.size())) {
        co_await eng::WaitForSeconds(delayAnimation);
        if (Item* it = itemToAnimation[spawnedCount].Get()) {
            const int i = it->id;
            if (i >= 0 && i < static_cast<int>(SpawnPos.size()))
                eng::Tweens::MoveY(it->transform(), SpawnPos[i].y, timeAnimation);
        }
        spawnedCount += 1;
    }
    // The counter and both lists are members, so they are reset for the next restored board.
    spawnedCount = 0;
    itemToAnimation.clear();
    SpawnPos.clear();
    // Nothing waits for the last tween, so play opens while that piece may still be falling. With
    // no standing pieces it opens at once.
    SetState(GameState::PLAY);
}

void BlockSpawner::ContinuePlayClassicCallBack() {
    for (Item* it : DistinctPieces(itemSpawned)) {
        SavedBoardEntry e(it->id);
        if (e.currentRow() > 5) {
            e.MarkGone();
            // Pieces broken earlier are already off and must not be returned again. Unlike in
            // CleanScene, scoreOnSwitchOff stays on here.
            if (it->gameObject()->activeSelf()) it->ReturnToPool();
        }
    }
    SetState(GameState::PLAY);
}

// ---------------------------------------------------------------------------------------------
// Board-wide operations

void BlockSpawner::Remove3Line() {
    const int bars = static_cast<int>(allGrids.size());
    // The lowest bars are at the end of the list: with 11 bars these are 10, 9 and 8. The test
    // against 0 covers a board with fewer than three.
    for (int i = bars - 1; i >= 0 && i >= bars - 3; --i) allGrids[i]->SetActive(true);
    SetState(GameState::PLAY);
    AudioManager::BlockBoom();
}

void BlockSpawner::OnBomb() {
    for (Item* it : DistinctPieces(itemSpawned)) {
        // Tested for each piece as its turn comes, because the blast of an earlier one may have
        // removed it already.
        if (!it->gameObject()->activeInHierarchy()) continue;
        if (auto* block = dynamic_cast<Block*>(it)) {
            block->DoExplosion();
            block->ReturnToPool();
        } else if (auto* boss = dynamic_cast<Boss*>(it)) {
            boss->DoExplosion();
            boss->ReturnToPool();
        }
    }
}

void BlockSpawner::DoThunder() {
    for (Item* it : DistinctPieces(itemSpawned)) {
        if (!it->gameObject()->activeInHierarchy()) continue;
        // DoLaze takes the hits and also returns a finished brick to the pool, so unlike OnBomb
        // nothing is left to do here.
        if (auto* block = dynamic_cast<Block*>(it))
            block->DoLaze();
        else if (auto* boss = dynamic_cast<Boss*>(it))
            boss->DoLaze();
    }
}

std::vector<Block*> BlockSpawner::GetRandomBlock() {
    std::vector<Block*> result;
    if (!instance) return result;
    auto& level = instance->blockLevel;
    int bricks = 0;
    for (Item* it : DistinctPieces(level))
        if (dynamic_cast<Block*>(it)) ++bricks;
    // The limit uses distinct bricks, without the boss, so the loop below can always find enough:
    // two bricks and a boss give 2. Without it, redrawing on repeats would never end.
    const int target = std::min(3, bricks);
    while (static_cast<int>(result.size()) < target) {
        Item* it = level[eng::Random::Range(0, static_cast<int>(level.size()))].Get();
        auto* block = dynamic_cast<Block*>(it);
        if (!block || std::find(result.begin(), result.end(), block) != result.end()) continue;
        result.push_back(block);
        // The brick may be destroyed or returned during the one-second wait, so the callback holds
        // a reference it can test instead of a bare pointer. The caller gets the bricks while they
        // are still standing.
        eng::Ref<Block> ref(block);
        eng::Tweens::DelayedCall(
            1.0f,
            [ref] {
                Block* b = ref.Get();
                if (!b || !b->gameObject()->activeInHierarchy()) return;
                b->DoExplosion();
                b->ReturnToPool();
            },
            true);
    }
    return result;
}

std::vector<Item*> BlockSpawner::CurrentAliveItem() {
    std::vector<Item*> out;
    if (!instance) return out;
    for (auto& ref : instance->itemSpawned) {
        Item* it = ref.Get();
        if (!it) continue;
        // Classic mode asks the saved entry and level mode the piece itself; in 100-balls mode the
        // result is empty.
        if (GameCoreManager::playeMode == kClassic && SavedBoardEntry(it->id).alive() == 0)
            out.push_back(it);
        else if (GameCoreManager::playeMode == kLevel && it->blockLevelAlive == 0)
            out.push_back(it);
    }
    return out;
}

std::vector<eng::Vec3> BlockSpawner::AllMapPos() {
    std::vector<eng::Vec3> out;
    if (!instance) return out;
    const float pitch = instance->BlockScale() + instance->Gap();
    for (int c = 0; c < 9; ++c) out.push_back(instance->GetPosition(c));
    for (int i = 9; i < 81; ++i) {
        eng::Vec3 p = out[i - 9];
        out.push_back({p.x, p.y - pitch, p.z});
    }
    return out;
}

std::vector<eng::Ref<Item>>& BlockSpawner::OnceTimeItem() {
    static std::vector<eng::Ref<Item>> none;
    if (!instance) {
        // The caller receives a changeable reference even without a spawner, so whatever was added
        // to the stand-by list is dropped first.
        none.clear();
        return none;
    }
    return instance->onceTimeItem;
}

void BlockSpawner::OnInHole(eng::GameObject* ball, Item* hole) {
    if (!ball || !hole) return;
    int index = -1;
    for (int i = 0; i < static_cast<int>(allHoles.size()); ++i)
        if (allHoles[i].Get() == hole) {
            index = i;
            break;
        }
    // Only the first two holes form a pair, each leading to the other. A ball entering a later or
    // unlisted hole stays where it is.
    int partner = index == 1 ? 0 : index == 0 ? 1 : -1;
    if (partner < 0 || partner >= static_cast<int>(allHoles.size())) return;
    if (Item* other = allHoles[partner].Get()) ball->transform()->SetPosition(other->transform()->position());
}

void BlockSpawner::GameOverWarning(bool stage) {
    if (gameOverWarning) gameOverWarning->SetActive(stage);
    if (borderwarning) borderwarning->SetActive(stage);
    if (borderMesh) borderMesh->color = stage ? arletMat : normalMat;
}

void BlockSpawner::CheckGameOverWarning() {
    if (gameOverWarning) gameOverWarning->SetActive(false);
    if (borderwarning) borderwarning->SetActive(false);
}

void BlockSpawner::ActiveAllGrid() {
    for (auto& ref : horizontalGrid)
        if (eng::GameObject* go = ref.Get()) go->SetActive(true);
}

void BlockSpawner::ClearLevel(Item* it) {
    auto found = std::find_if(blockLevel.begin(), blockLevel.end(),
                              [it](const eng::Ref<Item>& r) { return r.Get() == it; });
    // A brick may be reported twice, once by the hit and once by its explosion. Returning here
    // keeps the second report from completing the level again after the first has emptied the
    // list.
    if (found == blockLevel.end()) return;
    blockLevel.erase(found);
    if (blockLevel.empty()) LevelManager::LevelComplete();
}

// ---------------------------------------------------------------------------------------------
// Clearing

void BlockSpawner::CleanScene() {
    // Clearing the board for a new game scores nothing.
    Block::scoreOnSwitchOff = false;
    // A reused clone can be listed more than once; walking distinct pieces returns each just once.
    for (Item* it : DistinctPieces(itemSpawned)) it->ReturnToPool();
    Block::scoreOnSwitchOff = true;
    itemSpawned.clear();
}

// Takes pieces away with a quarter-second shrink. The list is emptied at once while the pieces are
// still visible, so new ones can be added without being caught up in the clearing.
void BlockSpawner::ShrinkAndReturn(std::vector<eng::Ref<Item>>& list) {
    for (Item* it : DistinctPieces(list)) {
        // The piece may be gone before the shrink ends, so the callback tests a reference before
        // returning it.
        eng::Ref<Item> ref(it);
        eng::Tweens::Scale(it->transform(), 0.f, 0.25f).OnComplete([ref] {
            if (Item* i = ref.Get()) i->ReturnToPool();
        });
    }
    list = {};
}

void BlockSpawner::ClearMetalItem() { ShrinkAndReturn(allMetal); }

void BlockSpawner::ClearBlockLevel() {
    // Level bricks are also in itemSpawned, so after CleanScene this returns them a second time;
    // ReturnToPool has to allow for that.
    for (Item* it : DistinctPieces(blockLevel)) it->ReturnToPool();
    blockLevel.clear();
}

void BlockSpawner::ClearHole() { ShrinkAndReturn(allHoles); }

void BlockSpawner::ClearOnceTimeItem() { ShrinkAndReturn(onceTimeItem); }

void BlockSpawner::ClearUsedLaze() {
    for (Item* it : DistinctPieces(allLaze))
        if (it->itemLazeAlive == 1 && it->gameObject()->activeInHierarchy())
            it->gameObject()->SetActive(false);
}

void BlockSpawner::RemoveBlockFromExplosionList() {
    for (Item* it : DistinctPieces(itemSpawned)) it->inBombList = false;
}

// The lists overlap: bricks are also in blockLevel, and holes and one-turn pieces also have lists
// of their own, so one call here can reach the same piece twice.
void BlockSpawner::ClearAll() {
    CleanScene();
    ClearMetalItem();
    ClearBlockLevel();
    ClearHole();
    ClearOnceTimeItem();
}

}  // namespace game
