// DestroyEffect: a floating effect that rises one unit per second and is gone after a second.
// With destroyManual it stays put until DestroyEffectGame, which removes it 3 s later.
#pragma once
#include "engine/scene/component.h"
#include "engine/time/routine.h"

namespace game {

class DestroyEffect : public eng::Component {
public:
    bool destroyManual = false;
    float time = 0;  // seconds risen so far

    static constexpr float kLife = 1;         // seconds (and units risen) before it goes
    static constexpr float kManualDelay = 3;  // unscaled seconds of DestroyEffectGame

    void Update() override;
    void DestroyEffectGame();

private:
    eng::Routine DestroyLater();
};

}  // namespace game
