// LookSettings: the player's look settings, kept in the store: a colour-blind-safe palette for
// the bricks' hit bands, and reduced motion (no flashes or sweeping lights, panels appear
// without sliding). Every change raises OnChange, so what is on screen follows at once.
#pragma once
#include "engine/scene/hook.h"

namespace game {

class LookSettings {
public:
    static bool ColorBlindPalette();
    static void SetColorBlindPalette(bool on);
    static bool ReducedMotion();
    static void SetReducedMotion(bool on);

    static inline eng::Hook<> OnChange;
};

}  // namespace game
