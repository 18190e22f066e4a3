// LookSettingsToggles: the two switches of the look settings on a panel (the pause panel):
// the colour-blind palette and reduced motion. Each time the panel opens they show what the
// store holds; a click writes the setting, and what is on screen follows at once.
#pragma once
#include "engine/scene/component.h"
#include "engine/scene/hook.h"
#include "engine/scene/scene.h"

namespace eng {
class Toggle;
}

namespace game {

class LookSettingsToggles : public eng::Component {
public:
    eng::Ref<eng::Toggle> colorBlindToggle, reducedMotionToggle;

    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;  // the switches' hooks die with them when the scene goes

private:
    eng::HookId colorBlindId_ = 0, motionId_ = 0;
};

}  // namespace game
