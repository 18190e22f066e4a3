// LightBoltManager: draws lightning. Each bolt is a pooled clone of bolt2D that shows a jagged
// bolt between two world points for one second and is gone a quarter second later (unscaled
// time, so a strike finishes while the game is paused).
#pragma once
#include <vector>

#include "engine/pool/template.h"
#include "engine/scene/component.h"
#include "engine/scene/math.h"

namespace game {

class LightBoltManager : public eng::Component {
public:
    static inline LightBoltManager* instance = nullptr;
    static constexpr float kShowTime = 1.0f;
    static constexpr float kFadeTime = 0.25f;

    eng::Template bolt2D;  // carries a LightBolt

    // One bolt from start to each end point, in order.
    static void SpawnLightBolt(eng::Vec2 startPoint, const std::vector<eng::Vec2>& endPoint);

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace game
