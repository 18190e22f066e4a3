// The board items that a layout cell can hold, by the cell's item type character, and how
// each takes its place on the board. The layout parser places bricks itself and calls
// PlaceLayoutItem for every other occupied cell.
#pragma once
#include "engine/scene/math.h"

namespace game {

class BlockSpawner;
class Item;

enum class LayoutPiece {
    None,  // the character places nothing
    Brick,
    ExtraBall,
    Laser,          // '2' horizontal, '3' vertical, '4' both
    RotateBar,      // '5' turning at 50 degrees a second, '6' at -50
    BlackHoleIn,    // '7'
    BlackHoleOut,   // '8'
    Cannon,         // '9'
    SpreadShooter,  // 'a'
    Metal,          // 'b'
    Thunder,        // 'c'
};

LayoutPiece LayoutPieceOf(char type);
// The driver's name of a piece kind ("laser", "blackHoleIn", ...).
const char* LayoutPieceName(LayoutPiece piece);

// Places the item of type character `type` ('1' to 'c'; a brick '0' or an unknown character
// places nothing and gives null) at world position `at`: a clone of its template from the pool,
// parented to the board, scaled for a cell of size `cell` (s in a normal level, ss in a
// special one), with its kind's settings (ray type and look, bar speed, the laser's name), id
// `tokenIndex`, and listed as its kind is: lasers in allLaze, black holes in allHoles, bars,
// cannons, spread shooters and thunder in onceTimeItem, metal in allMetal instead of
// itemSpawned, all others in itemSpawned. The caller sets the level row and column and
// switches hidden rows off.
Item* PlaceLayoutItem(BlockSpawner& board, char type, int tokenIndex, eng::Vec3 at, float cell,
                      bool special);

}  // namespace game
