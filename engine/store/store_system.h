// StoreSystem: commits the current store once at the end of every frame (after the
// end-of-frame waits and destruction) and once more when the scene goes away.
#pragma once
#include "engine/scene/scene.h"

namespace eng {

class StoreSystem : public SceneSystem {
public:
    ~StoreSystem() override;
    void EndFrame() override;
};

}  // namespace eng
