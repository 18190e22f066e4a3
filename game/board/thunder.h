// Thunder: the end of the thunder booster's lightning flash. Its animation calls ThunderDone
// when it finishes, and the booster can be used again.
#pragma once
#include "engine/scene/component.h"

namespace game {

class Thunder : public eng::Component {
public:
    void ThunderDone();
};

}  // namespace game
