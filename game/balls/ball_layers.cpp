/*
 * Stops balls from colliding with each other and leaves tokens, across all 32 layers, colliding
 * with the floor alone.
 */
#include "game/balls/ball_layers.h"

#include "engine/physics/physics_2d.h"

namespace game {

void SetUpBallLayers() {
    eng::Physics2D::IgnoreLayerCollision(kBallLayer, kBallLayer, true);
    for (int layer = 0; layer < 32; ++layer)
        eng::Physics2D::IgnoreLayerCollision(kTokenLayer, layer, layer != kFloorLayer);
}

}  // namespace game
