/*
 * Gives each booster its fixed name; since stock is stored under it, renaming one loses sight of
 * saved stock.
 */
#include "game/core/items.h"

namespace game {

const char* ItemsName(Items item) {
    switch (item) {
        case Items::TNT: return "TNT";
        case Items::Laze: return "Laze";
        case Items::Thunder: return "Thunder";
        case Items::_100: return "_100";
        case Items::Bar: return "Bar";
    }
    return "";
}

}  // namespace game
