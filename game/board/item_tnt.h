// Item_TNT: the blast of the TNT bomb. When the bomb's "TNT_ex" animation ends it throws a big
// explosion, thunders, and every brick and boss on the board explodes; in a 100-balls game the
// game ends one second later. The bomb then goes back to the pool.
#pragma once
#include "engine/pool/template.h"
#include "engine/scene/component.h"

namespace game {

class Item_TNT : public eng::Component {
public:
    static constexpr float kEffectScale = 5.f;
    static constexpr float kHundredBallsEnd = 1.f;  // unscaled seconds

    eng::Template exParticle;  // the explosion effect

    void SpawnExEffect();
};

}  // namespace game
