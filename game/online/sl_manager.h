// SL_Manager: the overlay of the account windows, the leaderboard window and the notice window,
// through which every online, ad and account message reaches the player. Notice() works
// before the overlay is built too: the text then goes to the log only.
#pragma once
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/hook.h"
#include "engine/scene/scene.h"

namespace game {

class SL_Manager : public eng::Component {
public:
    static inline SL_Manager* instance = nullptr;
    // Shows `mess` in the notice window (every caller passes false for `isProcessing`).
    static void Notice(const std::string& mess, bool isProcessing);
    // The last text shown, for the driver and the tests.
    static inline std::string lastNotice;
    // Raised with each notice; the notice window subscribes.
    static inline eng::Hook<std::string, bool> onNotice;

    // Flips the stored "Remember" between 0 and 1.
    static void OnRemember();

    void Awake() override { instance = this; }
    void OnDestroy() override {
        if (instance == this) instance = nullptr;
    }
};

}  // namespace game
