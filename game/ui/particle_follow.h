// ParticleFollow: moves its object round a closed path of points for ever, one segment every
// timeMove seconds at constant speed, starting towards the point after `currentPoint`. With one
// point it goes there and stays; with none it stays where it is.
#pragma once
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/scene.h"
#include "engine/time/routine.h"

namespace eng {
class Transform;
}

namespace game {

class ParticleFollow : public eng::Component {
public:
    std::vector<eng::Transform*> point;  // the path, set with the scene
    int currentPoint = 0;
    float timeMove = 2;

    void Start() override;

private:
    eng::Routine Follow();
    std::vector<eng::ObjectRef> alive_;  // the points' objects, to skip a point that went away
};

}  // namespace game
