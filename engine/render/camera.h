// Camera: the orthographic view of the world. The main camera (the first one created, or the
// one marked main) maps the play area: `orthographicSize` world units from the centre to the
// top edge (10 units of height), centred on the camera's position. Rotation is not supported.
#pragma once
#include "engine/scene/component.h"
#include "engine/scene/math.h"

namespace eng {

struct WorldRect {
    float xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    float width() const { return xMax - xMin; }
    float height() const { return yMax - yMin; }
};

class Camera : public Component {
public:
    float orthographicSize = 5;
    Color backgroundColor = Color::Hex(0x141a2e);

    // The main camera of the current scene, or null.
    static Camera* main();
    void MakeMain();

    int pixelWidth() const;
    int pixelHeight() const;
    float pixelsPerUnit() const;
    // Screen pixels (origin bottom-left of the play area) to world; z is added to the camera's z.
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    // World to screen pixels; z is the distance in front of the camera.
    Vec3 WorldToScreenPoint(Vec3 world) const;
    // The world rectangle the play area shows.
    WorldRect worldRect() const;

    Camera();
    ~Camera() override;
};

}  // namespace eng
