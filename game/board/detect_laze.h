// DetectLaze: a laser detector. Switched on, it lives 0.025 s; every brick it touches
// meanwhile takes laser damage (3 hits); so does a boss.
#pragma once
#include "engine/scene/component.h"

namespace game {

class DetectLaze : public eng::Component {
public:
    static constexpr float kLifeTime = 0.025f;
    // A pooled detector goes back to the pool when done; one that belongs to an item only
    // switches off.
    bool returnToPool = false;

    void OnEnable() override;
    void OnTriggerEnter2D(eng::Collider2D* other) override;

private:
    void SwitchOff();
};

}  // namespace game
