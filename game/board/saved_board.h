// SavedBoard: the saved classic board as a whole (the entries are SavedBoardEntry).
//  - Size(): the number of saved entries, BlockSpawnedSize, as far as the store holds them. A
//    size that claims entries the store never got (a damaged or edited store) is damage: it
//    is logged and the entries beyond the last one held are ignored, so that no stored value
//    can make the restore walk millions of missing entries.
//  - WipeEntries(): deletes every entry's keys (of any number, also those left above the size
//    by earlier games) and sets the size to 0. A key deleted reads 0, as a key written 0 does.
#pragma once
#include <array>
#include <string>

namespace game {

class SavedBoard {
public:
    static int Size();
    static void WipeEntries();
    // The row step of entry n: BlockIDY + n <- y, CurrentRow + n <- its value + 1. Through
    // the keys' places in the store, kept per entry: a row step touches every listed entry.
    static void StepEntry(int n, float y);
    // Starts loading what StepEntry(n) will touch (a hint a few entries ahead in a long walk).
    static void PrefetchEntry(int n);
    // The key texts of one entry.
    static const std::array<const std::string*, 12>& EntryFields();
};

}  // namespace game
