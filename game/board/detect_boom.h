// DetectBoom: a blast detector. Switched on, it lives 0.025 s; every brick it touches meanwhile
// explodes and goes back to the pool. Bosses and items are not affected.
#pragma once
#include "engine/scene/component.h"

namespace game {

class DetectBoom : public eng::Component {
public:
    static constexpr float kLifeTime = 0.025f;
    // A pooled blast goes back to the pool when done; the board's own bars only switch off.
    bool returnToPool = true;

    void OnEnable() override;
    void OnTriggerEnter2D(eng::Collider2D* other) override;

private:
    void SwitchOff();
};

}  // namespace game
