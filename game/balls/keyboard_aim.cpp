#include "game/balls/keyboard_aim.h"

#include <algorithm>
#include <cmath>

#include "engine/input/input.h"
#include "engine/scene/game_object.h"
#include "game/balls/ball_launcher.h"
#include "game/core/game_core_manager.h"
#include "game/ui/ui_manager.h"

namespace game {

void KeyboardAim::Update() {
    BallLauncher* l = BallLauncher::instance;
    if (!l || GameCoreManager::GAMESTATE() != GameState::PLAY || !l->ableToLaunch ||
        l->Recalling()) {
        aiming_ = false;
        return;
    }
    // The pointer is aiming: leave it alone.
    if (eng::Input::GetMouseButton(0) || eng::Input::GetMouseButtonUp(0)) {
        aiming_ = false;
        return;
    }
    float turn = eng::Input::scrollDelta();
    for (const eng::TextEvent& e : eng::Input::textEvents()) {
        if (!e.isKey) continue;
        if (e.key == eng::Key::Left || e.key == eng::Key::Up) turn += 1;
        if (e.key == eng::Key::Right || e.key == eng::Key::Down) turn -= 1;
    }
    const bool fire = eng::Input::GetKeyDown(eng::Key::Return);
    if (turn == 0 && !fire) return;

    const eng::Vec3 p = l->transform()->position();
    if (!aiming_) {
        // Start from the line shown last (the previous shot's aim), else straight up.
        eng::Vec3 d = l->endDragPosition - p;
        if (d.y > 0.01f) angle = std::atan2(d.y, d.x) * 180.f / 3.14159265f;
    }
    angle = std::clamp(angle + turn * kStep, kMin, kMax);
    const float rad = angle * 3.14159265f / 180.f;
    l->worldPosition = {p.x + std::cos(rad) * kReach, p.y + std::sin(rad) * kReach, p.z};
    // A key is no button press: the launcher must not swallow this aim.
    UIManager::isBtnClicking = false;
    if (!aiming_) {
        l->StartDrag();
        aiming_ = true;
    }
    l->OnDrag();
    if (fire) {
        l->EndDrag();
        aiming_ = false;
    }
}

}  // namespace game
