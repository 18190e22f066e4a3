// FakeBall: the extra-ball token that falls to the floor when a ball item is collected.
#pragma once
#include <vector>

#include "engine/render/sprite.h"
#include "engine/scene/component.h"
#include "engine/scene/hook.h"

namespace eng {
class SpriteRenderer;
}

namespace game {

class FakeBall : public eng::Component {
public:
    int valueAdd = 1;  // how many balls the token stands for
    eng::SpriteRenderer* spriteRenderer = nullptr;
    std::vector<eng::Sprite> ball;  // skin sprites
    bool counted = false;           // the floor has taken it (it may touch two floor shapes)

    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;
    // A scene torn down as a whole skips OnDestroy: leave no static pointer or hook behind.
    ~FakeBall() override { FakeBall::OnDestroy(); }

private:
    eng::HookId selectSub_ = 0;
};

}  // namespace game
