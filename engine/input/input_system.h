// InputSystem: latches input at the start of every frame. Add it to the scene first.
#pragma once
#include "engine/scene/scene.h"

namespace eng {

class InputSystem : public SceneSystem {
public:
    void PreFrame() override;
};

}  // namespace eng
