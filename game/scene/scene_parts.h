// Small pieces the scene builders share: a named child object and a sprite on an object.
#pragma once
#include <string>
#include <utility>

#include "engine/render/sprite_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/scene/transform.h"

namespace game::scene_parts {

// A new object under parent (in parent's scene) at a local position.
inline eng::GameObject* Child(eng::GameObject* parent, const std::string& name,
                              eng::Vec3 localPos = {}) {
    eng::GameObject* go = parent->scene()->CreateObject(name, parent);
    go->transform()->SetLocalPosition(localPos);
    return go;
}

// A sprite renderer of the given size and sorting order on go.
inline eng::SpriteRenderer* AddSprite(eng::GameObject* go, eng::Sprite sprite, eng::Vec2 size,
                                      int order) {
    auto* r = go->AddComponent<eng::SpriteRenderer>(std::move(sprite), size);
    r->sortingOrder = order;
    return r;
}

}  // namespace game::scene_parts
