// BallAddLabel: the "+n" label shown where an extra-ball token lands. It rises a little,
// fades out and goes back to the object pool.
#pragma once
#include "engine/scene/component.h"

namespace eng {
class TextRenderer;
}

namespace game {

class BallAddLabel : public eng::Component {
public:
    eng::TextRenderer* label = nullptr;  // own text renderer when not set
    float rise = 0.6f;                   // world units
    float duration = 0.8f;               // seconds

    void Awake() override;
    void OnEnable() override;
};

}  // namespace game
