// Background: the full-screen backdrop, the play-field background and its red warning overlay.
// The board and the borders size and place the field background; the laser reads its size.
#pragma once
#include <string_view>

#include "engine/scene/component.h"

namespace eng {
class Camera;
class Transform;
}  // namespace eng

namespace game {

class Background : public eng::Component {
public:
    static inline Background* instance = nullptr;

    eng::Camera* gameCam = nullptr;
    eng::Transform* bg = nullptr;             // covers the whole view
    eng::Transform* subBackground = nullptr;  // the play field
    eng::Transform* redArlert = nullptr;      // red warning overlay of the play field

    void Awake() override;
    void OnDestroy() override;

    // dir "x" or "y": that axis of the field background (and of the overlay) takes value.
    void SetSubbackgroundScale(std::string_view dir, float value);
    void SetSubbackgroundPos(float pos);
    static float SubBackScaleX();
    static float SubBackScaleY();
};

}  // namespace game
