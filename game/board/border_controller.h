// BorderController: fits the side walls to the screen edges and runs the particle that
// circles the border of the field (anticlockwise, timeMove seconds per side).
#pragma once
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/math.h"
#include "engine/time/routine.h"

namespace eng {
class Transform;
class GameObject;
}  // namespace eng

namespace game {

class BorderController : public eng::Component {
public:
    static inline BorderController* instance = nullptr;

    // Corners of the border path; the left and right ones are moved to the screen edges.
    eng::Transform* leftWall = nullptr;
    eng::Transform* rightWall = nullptr;
    eng::Transform* topWall = nullptr;
    eng::Transform* bottomWall = nullptr;
    // The wall objects at the left, right and top screen edges.
    eng::GameObject* left = nullptr;
    eng::GameObject* right = nullptr;
    eng::GameObject* top = nullptr;
    eng::GameObject* particle = nullptr;

    std::vector<eng::Vec3> pathPos;
    int currentPoint = 0;
    float timeMove = 2;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // The four corners (bottom-left, bottom-right, top-right, top-left), then the circling.
    void GetPathPos();
    // Empties the path; the circling ends at its next step.
    void StopPath();

private:
    eng::Routine Circle();
};

}  // namespace game
