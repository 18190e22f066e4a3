/*
 * Adds speed times scaled frame time to the local Z angle in LateUpdate; OnEnable turns rotateAxis
 * into rotateDirection, so a new axis takes effect at the next enable.
 */
#include "game/board/just_rotate.h"

#include "engine/scene/transform.h"
#include "engine/time/time.h"

namespace game {

void JustRotate::OnEnable() {
    switch (rotateAxis) {
        case RotateAxis::X: rotateDirection = {1, 0, 0}; break;
        case RotateAxis::Y: rotateDirection = {0, 1, 0}; break;
        case RotateAxis::Z: rotateDirection = {0, 0, 1}; break;
    }
}

void JustRotate::LateUpdate() {
    if (!canRotate) return;
    // Speed 50 over a 0.02 s frame adds 1 degree; for X and Y the z part is 0 and nothing is
    // written.
    const float dz = speed * rotateDirection.z * eng::Time::deltaTime();
    if (dz != 0) transform()->SetLocalEulerZ(transform()->localEulerZ() + dz);
}

}  // namespace game
