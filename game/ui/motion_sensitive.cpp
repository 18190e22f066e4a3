/*
 * Applies the reduced-motion setting at each enable and again at each change while enabled,
 * through one subscription kept in changeId_, where 0 means none.
 */
#include "game/ui/motion_sensitive.h"

#include "engine/render/renderer.h"
#include "engine/scene/game_object.h"
#include "game/core/look_settings.h"

namespace game {

void MotionSensitive::OnEnable() {
    Apply();
    if (!changeId_) changeId_ = LookSettings::OnChange.Subscribe([this] { Apply(); });
}

void MotionSensitive::OnDisable() {
    if (changeId_) LookSettings::OnChange.Unsubscribe(changeId_);
    changeId_ = 0;
}

// The static hook outlives this component and its callback holds `this`, so destruction drops it
// too. After an earlier OnDisable the id is 0 and nothing happens.
MotionSensitive::~MotionSensitive() { MotionSensitive::OnDisable(); }

void MotionSensitive::Apply() {
    const bool shown = !LookSettings::ReducedMotion();
    for (auto& c : gameObject()->components())
        if (auto* r = dynamic_cast<eng::Renderer*>(c.get())) r->SetEnabled(shown);
}

}  // namespace game
