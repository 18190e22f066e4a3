// Physics layers of the balls subsystem. Walls and bricks lie on the aim layer, which the aim
// ray sees; balls never touch balls; tokens touch only the floor.
#pragma once

namespace game {

inline constexpr int kBallLayer = 8;
inline constexpr int kTokenLayer = 9;
inline constexpr int kAimLayer = 10;
inline constexpr int kAimLayerMask = 1 << kAimLayer;  // 1024
inline constexpr int kFloorLayer = 11;

// Sets the collision matrix for these layers in the current scene's physics world.
void SetUpBallLayers();

}  // namespace game
