// What a component's OnCollisionEnter2D is told about a new solid contact.
#pragma once
#include "engine/scene/math.h"

namespace eng {

class GameObject;
class Collider2D;
class Rigidbody2D;
class Transform;

struct Collision2D {
    GameObject* gameObject = nullptr;   // the other object
    Collider2D* collider = nullptr;     // the other object's collider
    Collider2D* otherCollider = nullptr;  // this object's collider in the contact
    Rigidbody2D* rigidbody = nullptr;   // the other object's rigid body, if any
    Vec2 point{};                       // world contact point (the middle of a two-point contact)
    Vec2 normal{};                      // unit normal pointing from the other object towards this one
    Vec2 relativeVelocity{};            // the other's velocity minus this one's, at first touch
    Transform* transform() const;
};

}  // namespace eng
