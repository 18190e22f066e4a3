// ItemLaze: the laser item. A ball passing through fires it: detector bars along its row, its
// column or both give every brick they touch laser damage, and bright rays across the field
// stay lit until the board switches the laser off. Every ball that passes fires it again.
#pragma once
#include <vector>

#include "engine/render/sprite.h"
#include "game/board/item.h"

namespace eng {
class GameObject;
}  // namespace eng

namespace game {

class ItemLaze : public Item {
public:
    static constexpr int kHorizontal = 0, kVertical = 1, kBoth = 2;

    int rayType = kHorizontal;  // 0 horizontal, 1 vertical, 2 both
    eng::GameObject* horizontalLazeRay = nullptr;  // the visible rays
    eng::GameObject* virticalLazeRay = nullptr;
    eng::SpriteRenderer* lazeTypeSpr = nullptr;    // shows lazeType[rayType]
    std::vector<eng::Sprite> lazeType;             // the look of each ray type
    eng::GameObject* detectBarHorizontal = nullptr;  // laser detectors along the row / column
    eng::GameObject* detectBarVertical = nullptr;
    // The ray marks of the badge, shown by ray type (scene values; optional).
    eng::GameObject* horizontalMark = nullptr;
    eng::GameObject* verticalMark = nullptr;

    // Ray type and its look, as a layout or the laser booster sets them (a type outside 0..2
    // keeps the look and fires nothing).
    void SetRayType(int type);
    // A layout's '2', '3' and '4' are the horizontal, vertical and both-ray lasers.
    void SetLayoutType(char type) override;

    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerEnter2D(eng::Collider2D* other) override;
    // Sound, fired flag and the rays of its type.
    void OnHitBall() override;

private:
    void RaysOff();
    // Lays a detector bar over the full row (or column) through the laser and switches it on.
    void FireBar(eng::GameObject* bar, bool vertical);
};

}  // namespace game
