// MotionSensitive: marks the pictures of its object as a flash or a sweeping light, which
// reduced motion leaves out: while the setting is on, the renderers on this object (not its
// children) are switched off, and they follow the setting while the object is on. The rest of
// the effect (its timing, animator and callbacks) goes on as before.
#pragma once
#include "engine/scene/component.h"
#include "engine/scene/hook.h"

namespace game {

class MotionSensitive : public eng::Component {
public:
    void OnEnable() override;
    void OnDisable() override;
    ~MotionSensitive() override;

private:
    void Apply();
    eng::HookId changeId_ = 0;
};

}  // namespace game
