/*
 * Converts between screen pixels and world units for an orthographic view and picks the main
 * camera. Cameras join a shared list when constructed and leave it when destroyed, so main() can
 * search them in creation order. Both conversions use pixelsPerUnit() and put the camera's
 * position at the screen centre, which makes them inverses of each other.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <vector>

#include "engine/render/screen.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/scene/static_reset.h"

namespace eng {

namespace {
std::vector<Camera*>& Cameras() {
    static std::vector<Camera*> all;
    return all;
}
Camera* explicitMain = nullptr;
}  // namespace

ENG_STATIC_RESET({ explicitMain = nullptr; });

Camera::Camera() { Cameras().push_back(this); }

Camera::~Camera() {
    auto& all = Cameras();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
    if (explicitMain == this) explicitMain = nullptr;
}

Camera* Camera::main() {
    Scene* scene = Scene::Current();
    // A marked camera that belongs to another scene or a destroyed object is passed over but stays
    // marked, so it can be main again when its scene is current.
    auto usable = [scene](Camera* c) {
        return c->gameObject() && c->scene() == scene && !c->gameObject()->destroyed();
    };
    if (explicitMain && usable(explicitMain)) return explicitMain;
    for (Camera* c : Cameras())
        if (usable(c)) return c;
    return nullptr;
}

void Camera::MakeMain() { explicitMain = this; }

int Camera::pixelWidth() const { return Screen::width(); }
int Camera::pixelHeight() const { return Screen::height(); }

float Camera::pixelsPerUnit() const {
    float size = orthographicSize > 1e-6f ? orthographicSize : 1e-6f;
    // The size is half the visible height: 1000 pixels at size 5 give 1000 / 10 = 100 pixels per
    // unit.
    return float(Screen::height()) / (2.f * size);
}

Vec3 Camera::ScreenToWorldPoint(Vec3 s) const {
    Vec3 c = transform() ? transform()->position() : Vec3{};
    float ppu = pixelsPerUnit();
    // A screen of zero height has no scale to divide by; each pixel then maps to the camera's own
    // x and y.
    if (ppu <= 0) return {c.x, c.y, c.z + s.z};
    // On a screen 800 wide at 100 pixels per unit, with the camera at x = 2, pixel 600 maps to 2 +
    // (600 - 400) / 100 = 4.
    return {c.x + (s.x - Screen::width() * 0.5f) / ppu, c.y + (s.y - Screen::height() * 0.5f) / ppu,
            c.z + s.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 w) const {
    Vec3 c = transform() ? transform()->position() : Vec3{};
    float ppu = pixelsPerUnit();
    return {(w.x - c.x) * ppu + Screen::width() * 0.5f, (w.y - c.y) * ppu + Screen::height() * 0.5f,
            w.z - c.z};
}

WorldRect Camera::worldRect() const {
    Vec3 lo = ScreenToWorldPoint({0, 0, 0});
    Vec3 hi = ScreenToWorldPoint({float(Screen::width()), float(Screen::height()), 0});
    return {lo.x, lo.y, hi.x, hi.y};
}

}  // namespace eng
