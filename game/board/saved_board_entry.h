// SavedBoardEntry: the store keys of one classic piece, by its entry number. Every key is a
// HashConst key text followed by the decimal digits of the entry number.
#pragma once
#include <string>

#include "engine/store/prefs.h"
#include "game/core/hash_const.h"

namespace game {

struct SavedBoardEntry {
    int n = 0;

    explicit SavedBoardEntry(int entry) : n(entry) {}

    int Int(const std::string& field) const { return eng::Prefs::GetInt(HashConst::Key(field, n)); }
    void SetInt(const std::string& field, int value) const {
        eng::Prefs::SetInt(HashConst::Key(field, n), value);
    }
    float Float(const std::string& field) const {
        return eng::Prefs::GetFloat(HashConst::Key(field, n));
    }
    void SetFloat(const std::string& field, float value) const {
        eng::Prefs::SetFloat(HashConst::Key(field, n), value);
    }

    // 0 while the piece is on the board, 1 once it is gone.
    int alive() const { return Int(HashConst::BlockIDAlive); }
    void MarkGone() const { SetInt(HashConst::BlockIDAlive, 1); }
    int boomType() const { return Int(HashConst::BoomType); }
    int ballItem() const { return Int(HashConst::BallItem); }
    int currentRow() const { return Int(HashConst::CurrentRow); }
};

}  // namespace game
