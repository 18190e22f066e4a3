// StoreSystem: hands the frame's changes of the current store to its writer at the end of
// every frame (after the end-of-frame waits and destruction), and flushes the store when the
// scene goes away.
#pragma once
#include "engine/scene/scene.h"

namespace eng {

class StoreSystem : public SceneSystem {
public:
    ~StoreSystem() override;
    void EndFrame() override;
};

}  // namespace eng
