// LightSweep: a shine that crosses its object now and then: while the object is on, the
// animator trigger "LightSweep" fires after delayTime and then every repeatRate seconds.
#pragma once
#include "engine/scene/component.h"
#include "engine/scene/scene.h"

namespace eng {
class Animator;
}

namespace game {

class LightSweep : public eng::Component {
public:
    eng::Ref<eng::Animator> animator;  // this object's animator when left empty
    float delayTime = 1;
    float repeatRate = 2;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace game
