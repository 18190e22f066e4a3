// UnScaleTimeParticle: keeps a particle effect (and the effects below it) playing while the
// game is paused, by advancing it on unscaled time whenever the time scale is near zero.
#pragma once
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/scene.h"

namespace eng {
class ParticleSystem;
}

namespace game {

class UnScaleTimeParticle : public eng::Component {
public:
    eng::Ref<eng::ParticleSystem> particleSystem;  // this object's when left empty

    static constexpr float kPausedScale = 0.01f;  // below this the game counts as paused

    void Awake() override;
    void Update() override;

private:
    std::vector<eng::ParticleSystem*> systems_;  // reused every paused frame
};

}  // namespace game
