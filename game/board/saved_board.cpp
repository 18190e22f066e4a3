/*
 * Counts, steps and wipes the per-entry keys of the saved board. Two caches spare store work:
 * rowSlots keeps the places of the two keys StepEntry writes, and checkedRaw with checkedSize
 * remembers the last size that Size verified; the static reset empties both. Size and WipeEntries
 * find entries by splitting key names with SplitNumbered, so a wipe also reaches entries beyond
 * the stored size.
 */
#include "game/board/saved_board.h"

#include <algorithm>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/platform/log.h"
#include "engine/scene/static_reset.h"
#include "engine/store/prefs.h"
#include "game/core/hash_const.h"
#include "game/core/saturating_add.h"

namespace game {

namespace {

// The number at the end of a key and the text before it; false when it has no digits.
bool SplitNumbered(std::string_view key, std::string_view& text, int& number) {
    std::size_t digits = 0;
    while (digits < key.size() && key[key.size() - 1 - digits] >= '0' && key[key.size() - 1 - digits] <= '9')
        ++digits;
    // At most nine digits, so the number, up to 999999999, fits an int; a key with a longer run
    // counts as not numbered.
    if (digits == 0 || digits > 9) return false;
    // For "abc12", digits is 2, text becomes "abc" and number 12. The text is a view into key and
    // must not outlive it.
    text = key.substr(0, key.size() - digits);
    number = 0;
    for (char c : key.substr(key.size() - digits)) number = number * 10 + (c - '0');
    return true;
}

// The places of the keys the row step writes, by entry number, in the store they belong to.
struct RowSlots {
    eng::KeySlot y, row;
};
std::vector<RowSlots> rowSlots;
std::uint64_t rowSlotsStore = 0;

// The raw size last checked and what it came to.
int checkedRaw = -1;
int checkedSize = 0;

}  // namespace

ENG_STATIC_RESET({
    checkedRaw = -1;
    checkedSize = 0;
    rowSlots.clear();
    rowSlotsStore = 0;
});

void SavedBoard::StepEntry(int n, float y) {
    if (n < 0) return;
    const std::uint64_t store = eng::Prefs::StoreSerial();
    // A slot is tied to the store it was looked up in, so a changed serial discards them all.
    if (store != rowSlotsStore) {
        rowSlots.clear();
        rowSlotsStore = store;
    }
    const auto i = static_cast<std::size_t>(n);
    if (rowSlots.size() <= i) {
        // Fills the gap as well: with 3 slots held and n = 5, entries 3, 4 and 5 are looked up, so
        // the vector has no holes.
        const std::size_t from = rowSlots.size();
        rowSlots.resize(i + 1);
        for (std::size_t k = from; k <= i; ++k)
            rowSlots[k] = {eng::Prefs::SlotOf(HashConst::Key(HashConst::BlockIDY, static_cast<int>(k))),
                           eng::Prefs::SlotOf(HashConst::Key(HashConst::CurrentRow, static_cast<int>(k)))};
    }
    const RowSlots& s = rowSlots[i];
    eng::Prefs::SetFloat(s.y, y);
    eng::Prefs::SetInt(s.row, SaturatingAdd(eng::Prefs::GetInt(s.row), 1));
}

void SavedBoard::PrefetchEntry(int n) {
    // Never grows rowSlots: an entry that StepEntry has not looked up yet goes without the hint.
    if (n < 0 || static_cast<std::size_t>(n) >= rowSlots.size()) return;
    const RowSlots& s = rowSlots[static_cast<std::size_t>(n)];
    eng::Prefs::Prefetch(s.y);
    eng::Prefs::Prefetch(s.row);
}

// WipeEntries deletes only numbered keys whose text is listed here, so a new per-entry key has to
// be added or it survives a wipe.
const std::array<const std::string*, 12>& SavedBoard::EntryFields() {
    static const std::array<const std::string*, 12> fields = {
        &HashConst::BlockID,   &HashConst::BlockIDX,      &HashConst::BlockIDY,  &HashConst::BlockIDZ,
        &HashConst::BlockIDHit, &HashConst::BlockIDAlive, &HashConst::ItemType,  &HashConst::BlockShape,
        &HashConst::CurrentCollum, &HashConst::BoomType,  &HashConst::BallItem,  &HashConst::CurrentRow};
    return fields;
}

int SavedBoard::Size() {
    const int raw = eng::Prefs::GetInt(HashConst::BlockSpawnedSize);
    if (raw <= 0) return 0;
    // The cache is keyed on the raw size alone; its starting -1 cannot match, since raw is above 0
    // here.
    if (raw == checkedRaw) return checkedSize;
    // Every placed piece has its kind written, so the last entry of a sound board is held.
    if (eng::Prefs::HasKey(HashConst::Key(HashConst::ItemType, raw - 1))) {
        checkedRaw = raw;
        checkedSize = raw;
        return raw;
    }
    // With raw 50, entry 49 missing and 11 the highest kind held, the size becomes 12; with none
    // held, last stays -1 and the size is 0.
    int last = -1;
    for (const std::string& key : eng::Prefs::Keys()) {
        std::string_view text;
        int n = 0;
        if (SplitNumbered(key, text, n) && text == HashConst::ItemType && n < raw) last = std::max(last, n);
    }
    // Remembered too, so the key scan and the warning are not repeated while the raw size stays
    // the same.
    checkedRaw = raw;
    checkedSize = last + 1;
    eng::Log::Warn("BlockSpawner: the saved board claims " + std::to_string(raw) + " entries but the store holds " +
                   std::to_string(checkedSize) + "; the rest is ignored as damage");
    return checkedSize;
}

void SavedBoard::WipeEntries() {
    std::unordered_set<std::string_view> fields;
    for (const std::string* f : EntryFields()) fields.insert(*f);
    for (const std::string& key : eng::Prefs::Keys()) {
        std::string_view text;
        int n = 0;
        if (SplitNumbered(key, text, n) && fields.contains(text)) eng::Prefs::DeleteKey(key);
    }
    eng::Prefs::SetInt(HashConst::BlockSpawnedSize, 0);
}

}  // namespace game
