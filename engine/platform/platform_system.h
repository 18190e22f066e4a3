// PlatformSystem: lets the platform services report back on the main thread (the share
// sheet's result). Add it once to the game scene: scene.AddSystem<eng::PlatformSystem>().
#pragma once
#include "engine/platform/share_sheet.h"
#include "engine/scene/scene.h"

namespace eng {

class PlatformSystem : public SceneSystem {
public:
    void PreFrame() override { ShareSheet::Poll(); }
};

}  // namespace eng
