/*
 * Fits the walls to the main camera's view, then keeps a particle moving round the edge of the
 * field. Start places the walls and schedules GetPathPos, which copies four corners into pathPos
 * and starts Circle. That coroutine runs while pathPos has entries, so StopPath ends it just by
 * emptying the list.
 */
#include "game/board/border_controller.h"

#include <cmath>

#include "engine/render/camera.h"
#include "engine/scene/game_object.h"
#include "engine/scene/static_reset.h"
#include "engine/tween/tweens.h"
#include "game/board/block_spawner.h"
#include "game/ui/background.h"

namespace game {

ENG_STATIC_RESET({ BorderController::instance = nullptr; });

void BorderController::Awake() { instance = this; }

void BorderController::OnDestroy() {
    // Another controller may have taken over instance by now, so it is cleared only by its current
    // holder.
    if (instance == this) instance = nullptr;
}

void BorderController::Start() {
    eng::Camera* cam = eng::Camera::main();
    const float leftX = cam ? cam->ScreenToWorldPoint({0, 0, 0}).x : -2.8125f;
    const float rightX =
        cam ? cam->ScreenToWorldPoint({static_cast<float>(cam->pixelWidth()), 0, 0}).x : 2.8125f;
    const float topY =
        cam ? cam->ScreenToWorldPoint({0, static_cast<float>(cam->pixelHeight()), 0}).y : 5.f;
    if (leftWall) leftWall->SetPosition({leftX, 0, 0});
    if (left) left->transform()->SetPosition({leftX - 0.5f, 0, 0});
    if (rightWall) rightWall->SetPosition({rightX, 0, 0});
    if (right) right->transform()->SetPosition({rightX + 0.5f, 0, 0});
    if (top) top->transform()->SetPosition({0, topY, 0});
    // Doubling the right edge gives the full width only while the view is centred on x = 0: 2.8125
    // gives 5.625.
    if (auto* bg = Background::instance) bg->SetSubbackgroundScale("x", std::fabs(rightX) * 2);
    Invoke("GetPathPos", 1.0f, [this] { GetPathPos(); });
}

void BorderController::GetPathPos() {
    pathPos.clear();
    if (!bottomWall && BlockSpawner::instance) bottomWall = BlockSpawner::instance->bottomWall;
    // With a wall missing, pathPos stays empty and Circle is not started.
    if (!leftWall || !rightWall || !topWall || !bottomWall) return;
    const float l = leftWall->position().x, r = rightWall->position().x;
    const float b = bottomWall->position().y, t = topWall->position().y;
    pathPos = {{l, b, 0}, {r, b, 0}, {r, t, 0}, {l, t, 0}};
    if (particle) {
        particle->transform()->SetPosition(pathPos[0]);
        particle->SetActive(true);
    }
    currentPoint = 0;
    StartCoroutine(Circle());
}

void BorderController::StopPath() { pathPos.clear(); }

eng::Routine BorderController::Circle() {
    while (!pathPos.empty()) {
        const int count = static_cast<int>(pathPos.size());
        int next = currentPoint + 1;
        // After the last corner, index 3, the particle heads back to index 0.
        if (next >= count) next = 0;
        if (particle)
            eng::Tweens::Move(particle->transform(), pathPos[next], timeMove)
                .SetEase(eng::Ease::Linear);
        // Waiting as long as the tween lasts keeps one move from starting before the previous one
        // is due to end.
        co_await eng::WaitForSeconds(timeMove);
        if (pathPos.empty()) break;
        currentPoint += 1;
        if (currentPoint >= static_cast<int>(pathPos.size())) currentPoint = 0;
    }
}

}  // namespace game
