// Pool: the object pool, a static facade over the current scene's PoolSystem (added to the
// scene on first use).
//
//   GameObject* ball = Pool::Spawn(ballTemplate, launcher->position(), board);
//   ...
//   Pool::Recycle(ball);  // switched off, kept for the next Spawn of ballTemplate
//
// Spawn returns an active clone at the world position, under parent (a root object when
// parent is null). It reuses the most recently recycled clone of the same template when
// there is one: that clone keeps its local scale and rotation and whatever state it was
// left in, and is re-parented keeping those local values before being placed. Otherwise it
// builds a new one: a fresh object named after the template, built while switched off, placed,
// then switched on, so every component's Awake and OnEnable see the final place.
// A pooled clone destroyed by someone else is simply forgotten. Recycling an object the pool
// did not make only switches it off.
#pragma once
#include <string>

#include "engine/pool/pool_system.h"
#include "engine/pool/template.h"
#include "engine/scene/math.h"

namespace eng {

class GameObject;
class Transform;

class Pool {
public:
    static GameObject* Spawn(const Template& tmpl, Vec3 position, Transform* parent = nullptr);
    static void Recycle(GameObject* go);
    static int FreeCount(const std::string& templateName);
    static bool Owns(const GameObject* go);

    // The current scene's system, added on first use; null without a current scene.
    static PoolSystem* System();
};

}  // namespace eng
