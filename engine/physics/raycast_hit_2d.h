// The result of a ray cast: empty (false) when nothing was hit.
#pragma once
#include "engine/scene/math.h"

namespace eng {

class GameObject;
class Collider2D;
class Rigidbody2D;
class Transform;

struct RaycastHit2D {
    Collider2D* collider = nullptr;
    GameObject* gameObject = nullptr;
    Rigidbody2D* rigidbody = nullptr;
    Vec2 point{};      // where the ray meets the shape
    Vec2 normal{};     // the shape's outward normal there
    float distance = 0;  // from the origin along the ray
    float fraction = 0;  // distance as a share of the cast length
    explicit operator bool() const { return collider != nullptr; }
    Transform* transform() const;
};

}  // namespace eng
