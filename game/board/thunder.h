// Thunder: the thunder booster's lightning flash over the field. When the flash starts it sends
// bolts down from the top of the field onto a few of the bricks it strikes; its animation calls
// ThunderDone when it finishes, and the booster can be used again.
#pragma once
#include <cstdint>

#include "engine/scene/component.h"

namespace game {

class Thunder : public eng::Component {
public:
    static constexpr int kBolts = 5;
    float topY = 3.8f;  // where the bolts come from

    void ThunderDone();
    // Bolts from the top onto up to kBolts bricks on the board (the picture of the strike; the
    // damage is the board's).
    void Strike();

private:
    std::uint32_t seed_ = 0x2545f491u;
};

}  // namespace game
