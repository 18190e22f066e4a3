// PlatformSystem: lets the platform services report back on the main thread (the share
// sheet's result, the ad networks' reports). Add it once to the game scene: scene.AddSystem<eng::PlatformSystem>().
#pragma once
#include "engine/platform/ad_simulation.h"
#include "engine/platform/share_sheet.h"
#include "engine/time/time.h"
#include "engine/scene/scene.h"

namespace eng {

class PlatformSystem : public SceneSystem {
public:
    void PreFrame() override {
        ShareSheet::Poll();
        // The stand-in ad networks run on real time, like the ads of a phone.
        const double dt = Time::unscaledDeltaTime();
        AdScreen::Tick(dt);
        AdTimers::Tick(dt);
        AdReports::Deliver();
    }
};

}  // namespace eng
