/*
 * Moves up to four walls to the edges of the main camera's view, once at Start; a later change of
 * camera or window size does not move them.
 */
#include "game/ui/start_wall.h"

#include "engine/render/camera.h"
#include "engine/scene/transform.h"

namespace game {

void StartWall::Start() {
    eng::Camera* cam = eng::Camera::main();
    if (!cam) return;
    const float w = static_cast<float>(cam->pixelWidth());
    const float h = static_cast<float>(cam->pixelHeight());
    // Screen y runs upward, so h is the top edge and 0 the bottom.
    if (topWall) topWall->SetPosition({0, cam->ScreenToWorldPoint({0, h, 0}).y, 0});
    if (bottomWall) bottomWall->SetPosition({0, cam->ScreenToWorldPoint({0, 0, 0}).y, 0});
    if (lefWall) lefWall->SetPosition({cam->ScreenToWorldPoint({0, 0, 0}).x, 0, 0});
    if (rightWall) rightWall->SetPosition({cam->ScreenToWorldPoint({w, 0, 0}).x, 0, 0});
}

}  // namespace game
