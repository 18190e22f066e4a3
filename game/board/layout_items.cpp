/*
 * Maps a layout character to a LayoutPiece and turns it into a pooled item on the board.
 * PlaceLayoutItem switches on the piece twice: first to pick template and scale before the spawn,
 * then to apply settings that need the live object and enter it in the board's lists. A new kind
 * therefore needs a case in LayoutPieceOf, LayoutPieceName and the first switch. Every failure
 * returns null before anything is listed.
 */
#include "game/board/layout_items.h"

#include <string>

#include "engine/platform/log.h"
#include "engine/platform/random.h"
#include "engine/pool/pool.h"
#include "engine/scene/game_object.h"
#include "engine/tween/tweens.h"
#include "game/board/block_spawner.h"
#include "game/board/item.h"
#include "game/board/item_laze.h"
#include "game/board/just_rotate.h"

namespace game {

// Several characters can share one piece, so the variant is lost here: PlaceLayoutItem reads the
// character again for the laser's rays and the bar's direction. Case matters: 'a' is a spread
// shooter, 'A' is None.
LayoutPiece LayoutPieceOf(char type) {
    switch (type) {
        case '0': return LayoutPiece::Brick;
        case '1': return LayoutPiece::ExtraBall;
        case '2':
        case '3':
        case '4': return LayoutPiece::Laser;
        case '5':
        case '6': return LayoutPiece::RotateBar;
        case '7': return LayoutPiece::BlackHoleIn;
        case '8': return LayoutPiece::BlackHoleOut;
        case '9': return LayoutPiece::Cannon;
        case 'a': return LayoutPiece::SpreadShooter;
        case 'b': return LayoutPiece::Metal;
        case 'c': return LayoutPiece::Thunder;
        default: return LayoutPiece::None;
    }
}

const char* LayoutPieceName(LayoutPiece piece) {
    switch (piece) {
        case LayoutPiece::Brick: return "brick";
        case LayoutPiece::ExtraBall: return "ball";
        case LayoutPiece::Laser: return "laser";
        case LayoutPiece::RotateBar: return "rotateBar";
        case LayoutPiece::BlackHoleIn: return "blackHoleIn";
        case LayoutPiece::BlackHoleOut: return "blackHoleOut";
        case LayoutPiece::Cannon: return "cannon";
        case LayoutPiece::SpreadShooter: return "spreadShooter";
        case LayoutPiece::Metal: return "metal";
        case LayoutPiece::Thunder: return "thunder";
        case LayoutPiece::None: break;
    }
    return "none";
}

Item* PlaceLayoutItem(BlockSpawner& board, char type, int tokenIndex, eng::Vec3 at, float cell,
                      bool special) {
    const LayoutPiece piece = LayoutPieceOf(type);
    const eng::Template* tmpl = nullptr;
    eng::Vec3 scale{cell, cell, cell};
    switch (piece) {
        case LayoutPiece::ExtraBall: tmpl = &board.itemBallTemplates; break;
        case LayoutPiece::Laser:
            tmpl = &board.itemLazeTemplates;
            // Half a cell: a cell of 0.8 gives a scale of 0.4 on each axis.
            scale = eng::Vec3{cell, cell, cell} * 0.5f;
            break;
        case LayoutPiece::RotateBar:
            tmpl = &board.itemRotateBar;
            scale = {cell, cell, 0};
            break;
        case LayoutPiece::BlackHoleIn:
            tmpl = &board.itemBlackHoleIn[eng::Random::Range(0, 2)];
            // Black holes keep a fixed scale whatever the cell size.
            scale = {1, 1, 1};
            break;
        case LayoutPiece::BlackHoleOut:
            tmpl = &board.itemBlackHoleOut[eng::Random::Range(0, 2)];
            scale = {1, 1, 1};
            break;
        case LayoutPiece::Cannon: tmpl = &board.itemCannonTemplate; break;
        case LayoutPiece::SpreadShooter:
            tmpl = &board.itemBanToaTemplates;
            // In a special level the shooter keeps the full cell scale set at the top.
            if (!special) scale = eng::Vec3{cell, cell, cell} * 0.5f;
            break;
        case LayoutPiece::Metal: tmpl = &board.itemMetalTemplates; break;
        case LayoutPiece::Thunder:
            tmpl = &board.itemThunderTemplates;
            scale = eng::Vec3{cell, cell, cell} * 0.5f;
            break;
        case LayoutPiece::Brick:
        case LayoutPiece::None: return nullptr;
    }
    if (!tmpl || !Item::IsSet(*tmpl)) {
        eng::Log::Line(std::string("BlockSpawner: no template for layout item '") + type + "'");
        return nullptr;
    }
    eng::GameObject* go = eng::Pool::Spawn(*tmpl, at, board.transform());
    if (!go) return nullptr;
    eng::Tweens::Kill(go);  // a reused clone may still be shrinking away from its last turn
    // Set after the Kill, or a tween still running could overwrite it.
    go->transform()->SetLocalScale(scale);
    Item* item = go->GetComponent<Item>();
    // The clone is already out of the pool and parented to the board, so it has to go back before
    // the null return.
    if (!item) {
        eng::Log::Line("BlockSpawner: template \"" + tmpl->name + "\" carries no Item");
        eng::Pool::Recycle(go);
        return nullptr;
    }
    item->id = tokenIndex;
    switch (piece) {
        case LayoutPiece::Laser:
            board.allLaze.emplace_back(item);
            go->SetName("Laze: " + std::to_string(tokenIndex));
            // The ray type counts from '2': '2' gives 0, '3' gives 1 and '4' gives 2. The list
            // entry and the name do not depend on the cast.
            if (auto* laser = dynamic_cast<ItemLaze*>(item)) laser->SetRayType(type - '2');
            break;
        case LayoutPiece::BlackHoleIn:
        case LayoutPiece::BlackHoleOut: board.allHoles.emplace_back(item); break;
        case LayoutPiece::RotateBar:
            if (auto* rotate = go->GetComponent<JustRotate>()) rotate->speed = type == '5' ? 50.f : -50.f;
            break;
        default: break;
    }
    // This list comes on top of itemSpawned below: a bar ends up in both, a laser in allLaze and
    // itemSpawned, metal in allMetal alone.
    if (piece == LayoutPiece::RotateBar || piece == LayoutPiece::Cannon ||
        piece == LayoutPiece::SpreadShooter || piece == LayoutPiece::Thunder)
        board.onceTimeItem.emplace_back(item);
    if (piece == LayoutPiece::Metal)
        board.allMetal.emplace_back(item);
    else
        board.itemSpawned.emplace_back(item);
    return item;
}

}  // namespace game
