/*
 * Sizes the backdrop to the camera's view and lets other code scale and move the play field
 * together with its red overlay. Awake publishes the component as `instance`. The static size
 * getters read the field's scale through it and give 0 while there is no instance or no field.
 */
#include "game/ui/background.h"

#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/scene/game_object.h"
#include "engine/scene/static_reset.h"

namespace game {

ENG_STATIC_RESET({ Background::instance = nullptr; });

void Background::Awake() {
    instance = this;
    eng::Camera* cam = gameCam ? gameCam : eng::Camera::main();
    if (!bg) return;
    const float h = cam ? cam->orthographicSize : 5.f;
    const float w = cam ? static_cast<float>(cam->pixelWidth()) : eng::Screen::kDefaultWidth;
    const float hpx = cam ? static_cast<float>(cam->pixelHeight()) : eng::Screen::kDefaultHeight;
    // An orthographic size is half the view height: with 5 and 1080 x 1920 pixels the backdrop
    // becomes 10 high and 10 * 1080 / 1920 = 5.625 wide.
    bg->SetLocalScale({hpx > 0 ? 2 * h * w / hpx : 2 * h, 2 * h, 0});
}

void Background::OnDestroy() {
    // Another Background may have taken over `instance` since; its entry must stay.
    if (instance == this) instance = nullptr;
}

void Background::SetSubbackgroundScale(std::string_view dir, float value) {
    if (!subBackground) return;
    const eng::Vec3 cur = subBackground->localScale();
    eng::Vec3 next;
    if (dir == "x")
        next = {value, cur.y, 0};
    else if (dir == "y")
        next = {cur.x, value, 0};
    else
        return;
    subBackground->SetLocalScale(next);
    if (redArlert) redArlert->SetLocalScale(next);
}

void Background::SetSubbackgroundPos(float pos) {
    if (!subBackground) return;
    const float x = subBackground->position().x;
    subBackground->SetPosition({x, pos, 0});
    if (redArlert) redArlert->SetPosition({x, pos, -5});
}

float Background::SubBackScaleX() {
    return instance && instance->subBackground ? instance->subBackground->localScale().x : 0;
}

float Background::SubBackScaleY() {
    return instance && instance->subBackground ? instance->subBackground->localScale().y : 0;
}

}  // namespace game
