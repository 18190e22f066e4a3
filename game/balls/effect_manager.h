// EffectManager: plays the level-clear celebration and calls back after a delay.
#pragma once
#include <functional>

#include "engine/scene/component.h"

namespace eng {
class ParticleSystem;
}

namespace game {

class EffectManager : public eng::Component {
public:
    static inline EffectManager* instance = nullptr;
    eng::ParticleSystem* dollarBillBlastPar = nullptr;  // set in the scene

    // Switches the particle's object on, plays it and, delayTime seconds later, calls
    // ActionOnDelayDone and switches the object off.
    void PlayParticle(eng::ParticleSystem* particle, float delayTime,
                      std::function<void()> ActionOnDelayDone);

    void Awake() override;
    void OnDestroy() override;
    // A scene torn down as a whole skips OnDestroy: leave no static pointer or hook behind.
    ~EffectManager() override { EffectManager::OnDestroy(); }
};

}  // namespace game
