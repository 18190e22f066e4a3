// UIManager: the screen switchboard. For now only the button-press flag the launcher reads.
#pragma once

namespace game {

class UIManager {
public:
    // True from the moment an interface button is pressed until the launcher consumes it, so
    // a button press is never taken for an aiming drag.
    static inline bool isBtnClicking = false;

    // Every interface button reports its press here (with true).
    static void OnBtnClick(bool value) { isBtnClicking = value; }
};

}  // namespace game
