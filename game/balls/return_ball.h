// ReturnBall: the return marker, a small copy of the ball drawn on the floor that flies to
// the next launch point.
#pragma once
#include <functional>
#include <vector>

#include "engine/render/sprite.h"
#include "engine/scene/component.h"
#include "engine/scene/hook.h"
#include "engine/scene/math.h"

namespace eng {
class SpriteRenderer;
}

namespace game {

class ReturnBall : public eng::Component {
public:
    eng::SpriteRenderer* sprite = nullptr;
    std::vector<eng::Sprite> ball;  // skin sprites
    eng::Color color = eng::Color::White();

    void MoveToTarget(eng::Vec3 target, float duration, std::function<void()> ActionOnDone);

    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;
    // A scene torn down as a whole skips OnDestroy: leave no static pointer or hook behind.
    ~ReturnBall() override { ReturnBall::OnDestroy(); }

private:
    eng::HookId selectSub_ = 0;
};

}  // namespace game
